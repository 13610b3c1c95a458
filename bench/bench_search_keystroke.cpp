// One keystroke in the product search with 20,000 products: the grid's
// model narrowed to the products whose name or item code holds the typed
// text, beside the plainest loop that finds the same rows (the same folded
// names and codes, a substring test each, the matching row numbers kept).
// One run types five keystrokes, each a full pass over the catalogue.
#include "benchutil.h"

#include "utils/searchtext.h"
#include "view/pos/productlistmodel.h"

#include <QGuiApplication>

namespace {

constexpr int kProducts = 20000;
const QStringList kKeystrokes{"c", "ca", "caf", "cafe", "caf"};

QList<Products> catalogue()
{
    const QStringList words{"Café crème", "Green Tea", "Crème brûlée", "Chicken Shawarma", "Falafel Wrap"};
    QList<Products> products;
    products.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        Products p;
        p.id = i + 1;
        p.code = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        p.name = QStringLiteral("%1 %2").arg(words.at(i % words.size())).arg(i + 1);
        p.price = QStringLiteral("12.50");
        p.category = QString::number(i % 20);
        products.append(p);
    }
    return products;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QList<Products> products = catalogue();

    ProductListModel model;
    model.setProducts(products);
    int shown = 0;
    const std::vector<double> job = Bench::measure(30, [&] {
        for (const QString &text : kKeystrokes) {
            model.setSearchText(text);
            shown += model.rowCount();
        }
    });

    QStringList names;
    QStringList codes;
    for (const Products &p : products) {
        names.append(SearchText::fold(p.name.value_or(QString())));
        codes.append(SearchText::fold(p.code.value_or(QString())));
    }
    QList<int> rows;
    int found = 0;
    const std::vector<double> floor = Bench::measure(30, [&] {
        for (const QString &text : kKeystrokes) {
            rows.clear();
            for (int i = 0; i < names.size(); ++i) {
                if (names.at(i).contains(text) || codes.at(i).contains(text))
                    rows.append(i);
            }
            found += int(rows.size());
        }
    });
    if (shown != found)
        qFatal("the model shows %d rows, the loop found %d", shown, found);
    std::printf("  %d products, %lld keystrokes a run, %d rows found\n", kProducts,
                qlonglong(kKeystrokes.size()), int(rows.size()));
    Bench::summary("search_keystroke (5 keystrokes)", job, floor);
    return 0;
}
