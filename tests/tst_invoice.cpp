// The invoice screen and the receipt document: the texts and line table of
// the screen (and its QML view), and the receipt HTML read back as a tree:
// its head, rows, summaries, logo source and the escaping of every value.
#include "testenv.h"
#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "view/invoice/html.h"
#include "view/invoice/invoicepage.h"
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"
#include "virtualprinter.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QXmlStreamReader>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Pulls in the statically linked QML plugin, so that its types can be found when the tests load
// the view.
Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace Qt::StringLiterals;

namespace {

// The sums agree: 10.00 + 6.50 + 10.00 is 26.50, the VAT of 0.50 + 0.33 + 0.50 is 1.33, and
// together they make 27.83. The quantities add up to 8 on three lines, so a count of lines can't
// be mistaken for a count of pieces.
Order sampleOrder()
{
    Order order;
    order.ticketNumber = 15;
    order.invoiceNumber = QStringLiteral("INV-0042");
    order.invoiceDate = QStringLiteral("2024-05-01");
    order.paymentStatus = QStringLiteral("Paid");
    order.deliveryStatus = QStringLiteral("Delivered");
    order.discount = QStringLiteral("0.00");
    order.payType = QStringLiteral("Card");
    order.grossTotal = QStringLiteral("26.50");
    order.vatAmount = QStringLiteral("1.33");
    order.netTotal = QStringLiteral("27.83");
    // Each line gives number, name, quantity, amount, VAT and total. The first three are optional;
    // the amounts are texts.
    order.lines = {OrderProduct{1, QStringLiteral("Falafel Wrap"), 5, QStringLiteral("10.00"), QStringLiteral("0.50"),
                                QStringLiteral("10.50")},
                   OrderProduct{2, QStringLiteral("Mint Tea"), 1, QStringLiteral("6.50"), QStringLiteral("0.33"),
                                QStringLiteral("6.83")},
                   OrderProduct{3, QStringLiteral("Lunch Combo"), 2, QStringLiteral("10.00"), QStringLiteral("0.50"),
                                QStringLiteral("10.50")}};
    return order;
}

// A parsed element of the receipt.
struct Node
{
    QString name;
    QXmlStreamAttributes attributes;
    // Filled by parse(), which trims each piece of text before adding it.
    QString text; // all text inside, concatenated
    // A parent owns its children. The plain pointers handed out by all() and first() stay valid
    // only while the root from parse() is held.
    QList<std::shared_ptr<Node>> children;

    // Searches all levels below this node, not the node itself. A match is added before the
    // matches inside it, so the result is in document order.
    [[nodiscard]] QList<const Node *> all(const QString &tag) const
    {
        QList<const Node *> found;
        for (const auto &child : children) {
            if (child->name == tag)
                found << child.get();
            found += child->all(tag);
        }
        return found;
    }
    // The first match in document order at any depth, or null if there is none, because value(0)
    // on an empty list gives a null pointer.
    [[nodiscard]] const Node *first(const QString &tag) const { return all(tag).value(0); }
    // One entry per direct child, with an empty text for a child such as an image, so positions
    // match those of childNames().
    [[nodiscard]] QStringList childTexts() const
    {
        QStringList texts;
        for (const auto &child : children)
            texts << child->text;
        return texts;
    }
    [[nodiscard]] QStringList childNames() const
    {
        QStringList names;
        for (const auto &child : children)
            names << child->name;
        return names;
    }
};

// The receipt must be well-formed markup: every element closed, every value
// escaped. Answers the root (html) and the doctype text.
std::shared_ptr<Node> parse(const QString &document, QString *doctype = nullptr)
{
    QXmlStreamReader reader(document);
    // A nameless holder above the document, so that the outermost element can be attached like any
    // other. It is dropped at the end, when its first child is returned.
    auto root = std::make_shared<Node>();
    // The chain of elements not yet closed, innermost last. The plain pointers are enough, since
    // each node is owned by its parent's list of children.
    QList<Node *> open{root.get()};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isDTD() && doctype)
            *doctype = reader.text().toString();
        if (reader.isStartElement()) {
            auto node = std::make_shared<Node>();
            node->name = reader.name().toString();
            node->attributes = reader.attributes();
            // The node is attached to its parent before it becomes the innermost one; this order
            // keeps it owned while the stack holds only a pointer.
            open.last()->children << node;
            open << node.get();
        } else if (reader.isEndElement()) {
            open.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            // Text goes to each open element, which is how a node comes to hold all the text
            // inside it: the 5 in a quantity cell is added to the cell, its row, the table and so
            // on up to the root. Pieces of pure whitespace, such as indentation, are skipped.
            for (Node *node : open)
                node->text += reader.text().toString().trimmed();
        }
    }
    // atEnd() is also true after an error, so the loop stops at the first fault in the markup and
    // the cause is logged here.
    if (reader.hasError())
        qWarning() << "receipt is not well-formed:" << reader.errorString() << "at line" << reader.lineNumber();
    // A document with an error gives null even if part of it was read, so callers check the root
    // before using it.
    return reader.hasError() ? nullptr : root->children.value(0);
}

// An empty logo means that the setting is not stored at all, which is the case logoSource() tests
// with its second row.
void storeOutlet(TestEnv &env, const QString &logo = QStringLiteral("/media/logo.png"))
{
    env.storeCompany();
    if (!logo.isEmpty())
        env.store(QStringLiteral("logo"), logo);
    env.store(QStringLiteral("outletname"), QStringLiteral("Tarvik Grill"));
    env.store(QStringLiteral("outletaddress"), QStringLiteral("Marina Walk 7"));
    env.store(QStringLiteral("footer"), QStringLiteral("See you soon"));
}

// Only the rows in the table body count; the heading row is left out. Each row becomes its cells
// joined with a bar, such as "Mint Tea|1|6.83". The table must have a tbody.
QStringList rowsOf(const Node &table)
{
    QStringList rows;
    for (const Node *row : table.first(QStringLiteral("tbody"))->all(QStringLiteral("tr")))
        rows << row->childTexts().join(u'|');
    return rows;
}

// Label/value pairs of the summary blocks.
QList<QStringList> summaries(const Node &html)
{
    // The blocks come in document order: first subtotal, VAT and discount, then net total and item
    // count. The tests pick entries by these positions.
    QList<QStringList> blocks;
    for (const Node *div : html.all(QStringLiteral("div"))) {
        // The class attribute must be exactly "summary"; other div elements on the receipt are
        // passed over.
        if (div->attributes.value(QStringLiteral("class")) != u"summary")
            continue;
        QStringList rows;
        for (const auto &row : div->children)
            rows << row->childTexts().join(u'|');
        blocks << rows;
    }
    return blocks;
}

} // namespace

class TestInvoice : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before the first QML file that uses Qt Quick Controls is loaded,
    // so it is set once ahead of all tests.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void screenTexts()
    {
        TestEnv env;
        MyApp app;
        Order order = sampleOrder();
        // The second line mixes both forms of a missing value: number, name and quantity are
        // absent, while two amounts hold the text "null".
        order.lines[1] = OrderProduct{std::nullopt,           std::nullopt,           std::nullopt,
                                      QStringLiteral("null"), QStringLiteral("null"), QStringLiteral("6.83")};
        InvoicePage page(app, order);
        QCOMPARE(page.invoiceNumberText(), QStringLiteral("Invoice No. INV-0042"));
        QCOMPARE(page.ticketText(), QStringLiteral("Ticket No. 15"));
        QCOMPARE(page.invoiceDateText(), QStringLiteral("Invoice date: 2024-05-01"));
        QCOMPARE(page.deliveryStatusText(), QStringLiteral("Delivery Status: Delivered"));
        QCOMPARE(page.subtotalText(), QStringLiteral("26.50 AED"));
        QCOMPARE(page.vatText(), QStringLiteral("1.33 AED"));
        QCOMPARE(page.discountText(), QStringLiteral("0.00 AED"));
        QCOMPARE(page.totalText(), QStringLiteral("27.83 AED"));

        InvoiceLineModel *lines = page.lines();
        // Checks the model against the rules of QAbstractItemModel and reports a breach as a
        // failure of this test.
        QAbstractItemModelTester tester(lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(lines->rowCount(), 3);
        // Reads one row by walking the roles from NumberRole to TotalRole. This relies on the
        // roles being consecutive and in column order: number, name, quantity, amount, VAT, total.
        auto cells = [&](int row) {
            QStringList texts;
            for (int role = InvoiceLineModel::NumberRole; role <= InvoiceLineModel::TotalRole; ++role)
                texts << lines->data(lines->index(row), role).toString();
            return texts;
        };
        QCOMPARE(cells(0), (QStringList{"1", "Falafel Wrap", "5", "10.00 AED", "0.50 AED", "10.50 AED"}));
        // A missing number, name or quantity is an empty cell; amounts keep "null".
        QCOMPARE(cells(1), (QStringList{"", "", "", "null AED", "null AED", "6.83 AED"}));

        // The changed order needs a page of its own. A missing ticket number shows as the word
        // "null", unlike the missing line number above, which leaves its cell empty.
        order.ticketNumber.reset();
        QCOMPARE(InvoicePage(app, order).ticketText(), QStringLiteral("Ticket No. null"));
    }

    void viewShowsTheInvoice()
    {
        TestEnv env;
        MyApp app;
        // Declared before the engine and the view, so it is destroyed after them; the view works
        // with a pointer to this page.
        InvoicePage page(app, sampleOrder());
        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        QQuickWindow window;
        // The width of 360 makes the window a narrow screen, which the check of the sideways
        // scrolling below depends on.
        window.resize(360, 640);
        QQmlComponent component(&engine, page.view());
        // The page is handed over at creation, so that bindings to "screen" have it when they are
        // first evaluated. The caller owns the created object, hence the unique_ptr.
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(&page)}}));
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(view.get());
        // This sets only the visual parent, which makes the item appear in the window; ownership
        // stays with the unique_ptr. Nothing else sizes the item, so it gets the window's size by
        // hand.
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QStringList names;
        // The texts are looked up by accessible name, so the test doesn't depend on which QML
        // element shows them.
        collectNames(item, names);
        for (const QString &expected :
             {QStringLiteral("Invoice"), QStringLiteral("Invoice No. INV-0042"), QStringLiteral("Ticket No. 15"),
              QStringLiteral("Details"), QStringLiteral("Invoice date: 2024-05-01"),
              QStringLiteral("Delivery Status: Delivered"), QStringLiteral("print"), QStringLiteral("#"),
              QStringLiteral("VAT Amount"), QStringLiteral("Lunch Combo"), QStringLiteral("10.50 AED"),
              QStringLiteral("Subtotal:"), QStringLiteral("26.50 AED"), QStringLiteral("Discount:"),
              QStringLiteral("Total:"), QStringLiteral("27.83 AED"), QStringLiteral("Menu")})
            QVERIFY2(names.contains(expected), qPrintable(expected + QStringLiteral(" not in ") + names.join(u',')));

        // On a narrow screen the line table scrolls sideways.
        auto *table = item->findChild<QQuickItem *>(QStringLiteral("lineTable"));
        QVERIFY(table);
        // Content wider than the table itself is what leaves something to scroll.
        QVERIFY(table->property("contentWidth").toReal() > table->width());
        // Zero is Flickable's automatic direction, so this asks for a direction that was set
        // explicitly.
        QVERIFY(table->property("flickableDirection").toInt() != 0);
        // The totals block takes the right two thirds.
        auto *totals = item->findChild<QQuickItem *>(QStringLiteral("totals"));
        QVERIFY(totals);
        // The rectangle is mapped into the coordinates of the table's parent, so that both can be
        // compared. In a parent 330 wide, the totals would be 220 wide, from 110 to 330; the
        // tolerance of one pixel allows for rounding.
        const QRectF totalsRect = totals->mapRectToItem(table->parentItem(), totals->boundingRect());
        QVERIFY2(qAbs(totalsRect.width() - table->parentItem()->width() * 2 / 3) < 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(totalsRect.width()).arg(table->parentItem()->width())));
        QVERIFY(qAbs(totalsRect.right() - table->parentItem()->width()) < 1);
    }

    // With a receipt printer "print" prints on it, no dialog; a receipt it
    // refused is kept and "Print Again" shows until it has printed.
    void printAgainAfterARefusedReceipt()
    {
        TestEnv env;
        VirtualPrinter printer;
        QVERIFY(printer.listen());
        printer.setState(VirtualPrinter::State::PaperOut);
        const Installation original = Installation::current();
        const auto restore = qScopeGuard([&] {
            Installation::setCurrent(original);
            ReceiptPrinting::instance()->forgetForTesting();
        });
        Installation installation = original;
        installation.receiptPrinter = printer.address();
        Installation::setCurrent(installation);

        MyApp app;
        InvoicePage page(app, sampleOrder());
        QQmlApplicationEngine engine;
        QmlSetup::configure(engine);
        QQuickWindow window;
        window.resize(360, 640);
        QQmlComponent component(&engine, page.view());
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(&page)}}));
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(view.get());
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *again = item->findChild<QQuickItem *>(QStringLiteral("printAgainButton"));
        QVERIFY(again);
        QVERIFY(!again->isVisible());

        QVERIFY(!TestEnv::wait(page.printReceipt()));
        QCOMPARE(env.toasts(), QStringList{QStringLiteral("Receipt printer: out of paper")});
        QTRY_VERIFY(again->isVisible());
        auto *label = again->property("contentItem").value<QQuickItem *>();
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Print Again"));
        QCOMPARE(printer.received(), QByteArray());

        printer.setState(VirtualPrinter::State::Ready);
        page.printAgain();
        QTRY_VERIFY(!again->isVisible());
        QTRY_VERIFY(printer.received().contains("Inv.: INV-0042"));
    }

    void receiptDocument()
    {
        TestEnv env;
        storeOutlet(env);
        const QString document = TestEnv::wait(html::invoiceGenerator(sampleOrder()));
        QString doctype;
        const auto root = parse(document, &doctype);
        QVERIFY(root);
        QVERIFY(document.startsWith(QStringLiteral("<!DOCTYPE html>")));
        QCOMPARE(root->name, QStringLiteral("html"));
        QCOMPARE(root->attributes.value(QStringLiteral("lang")), QStringLiteral("en"));
        QCOMPARE(root->childNames(), (QStringList{"head", "body"}));

        const Node *head = root->first(QStringLiteral("head"));
        QCOMPARE(head->childNames(), (QStringList{"meta", "meta", "meta", "style", "title"}));
        QCOMPARE(head->children[0]->attributes.value(QStringLiteral("charset")), QStringLiteral("UTF-8"));
        QCOMPARE(head->children[1]->attributes.value(QStringLiteral("http-equiv")), QStringLiteral("X-UA-Compatible"));
        QCOMPARE(head->children[1]->attributes.value(QStringLiteral("content")), QStringLiteral("IE=edge"));
        QCOMPARE(head->children[2]->attributes.value(QStringLiteral("content")),
                 QStringLiteral("width=device-width, initial-scale=1.0"));
        const Node *style = head->children[3].get();
        QCOMPARE(style->attributes.value(QStringLiteral("id")), QStringLiteral("style"));
        QVERIFY(style->text.contains(QStringLiteral(".wrapper { width: 52mm;")));
        const qsizetype print = style->text.indexOf(QStringLiteral("@media print {"));
        QVERIFY(print > 0);
        // The rules are repeated inside the print block, which adds pgBreak.
        QVERIFY(style->text.indexOf(QStringLiteral(".wrapper { width: 52mm;"), print) > print);
        QVERIFY(style->text.indexOf(QStringLiteral(".pgBreak { page-break-after: always; }"), print) > print);
        QCOMPARE(head->children[4]->text, QStringLiteral("POS RECIEPT"));

        const Node *main = root->first(QStringLiteral("main"));
        QCOMPARE(main->attributes.value(QStringLiteral("class")), QStringLiteral("wrapper"));
        QCOMPARE(main->childNames(), (QStringList{"header", "section", "footer"}));
        const Node *header = main->first(QStringLiteral("header"));
        QCOMPARE(header->childNames(), (QStringList{"img", "h4", "p"}));
        QCOMPARE(header->children[0]->attributes.value(QStringLiteral("alt")), QStringLiteral("Logo"));
        QCOMPARE(header->childTexts(), (QStringList{"", "Tarvik Grill", "Marina Walk 7"}));

        const Node *section = main->first(QStringLiteral("section"));
        QCOMPARE(section->childNames(), (QStringList{"h6", "div", "table", "div", "div"}));
        QCOMPARE(section->children[0]->text, QStringLiteral("POS Invoice"));
        QCOMPARE(section->children[1]->childTexts(),
                 (QStringList{"Inv.: INV-0042", "Date: 2024-05-01", "Tr. mode: Card"}));
        const Node *table = section->first(QStringLiteral("table"));
        QCOMPARE(table->first(QStringLiteral("thead"))->first(QStringLiteral("tr"))->childTexts(),
                 (QStringList{"item", "qty", "total(AED)"}));
        // Three lines: three rows and "Total items:" 3, whatever the quantities.
        QCOMPARE(rowsOf(*table), (QStringList{"Falafel Wrap|5|10.50", "Mint Tea|1|6.83", "Lunch Combo|2|10.50"}));
        QCOMPARE(summaries(*root),
                 (QList<QStringList>{{"Subtotal:|26.50 AED", "VAT :|1.33 AED", "Discount:|0.00 AED"},
                                     {"Net total:|27.83 AED", "Total items:|3"}}));
        QCOMPARE(main->first(QStringLiteral("footer"))->childTexts(), (QStringList{"thank you", "See you soon"}));
    }

    void logoSource_data()
    {
        // clang-format off
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("path");
        QTest::newRow("stored logo") << "/media/logo.png" << "/media/logo.png";
        // Without a stored logo the address ends after the host and port; the image element is
        // still there.
        QTest::newRow("no logo stored") << "" << "";
        // clang-format on
    }
    void logoSource()
    {
        QFETCH(QString, logo);
        QFETCH(QString, path);
        TestEnv env;
        storeOutlet(env, logo);
        const auto root = parse(TestEnv::wait(html::invoiceGenerator(sampleOrder())));
        QVERIFY(root);
        // The scheme prefix (https:// in production, http:// in tests), the
        // stored "url" and the stored "logo", with nothing in between.
        QCOMPARE(root->first(QStringLiteral("img"))->attributes.value(QStringLiteral("src")).toString(),
                 QStringLiteral("http://") + env.backend().hostPort() + path);
        // logoUrl() must give the same address as the one in the document.
        QCOMPARE(TestEnv::wait(html::logoUrl()), QUrl(QStringLiteral("http://") + env.backend().hostPort() + path));
    }

    // The discount line says the discount as it was given: a percentage
    // given at this till, or the amount alone (an order from the backend).
    void discountAsGiven_data()
    {
        // clang-format off
        QTest::addColumn<double>("percent"); // 0: not a percentage
        QTest::addColumn<QString>("row");
        QTest::newRow("amount or none") << 0.0 << "Discount:|0.00 AED";
        QTest::newRow("10 %") << 10.0 << "Discount @ 10%:|0.00 AED";
        QTest::newRow("7.5 %") << 7.5 << "Discount @ 7.5%:|0.00 AED";
        // clang-format on
    }
    void discountAsGiven()
    {
        QFETCH(double, percent);
        QFETCH(QString, row);
        TestEnv env;
        Order order = sampleOrder();
        if (percent != 0)
            order.discountPercent = percent;
        const auto root = parse(TestEnv::wait(html::invoiceGenerator(order)));
        QVERIFY(root);
        QCOMPARE(summaries(*root).value(0).value(2), row);
    }

    void missingValues()
    {
        TestEnv env;
        Order order = sampleOrder();
        order.discount = QStringLiteral("null");
        order.lines = {OrderProduct{1, std::nullopt, std::nullopt, QStringLiteral("null"), QStringLiteral("null"),
                                    QStringLiteral("null")}};
        const auto root = parse(TestEnv::wait(html::invoiceGenerator(order)));
        QVERIFY(root);
        QCOMPARE(rowsOf(*root->first(QStringLiteral("table"))), QStringList{"null|null|null"});
        QCOMPARE(summaries(*root).value(0).value(2), QStringLiteral("Discount:|null AED"));
        QCOMPARE(summaries(*root).value(1).value(1), QStringLiteral("Total items:|1"));
        // Settings that were never stored are empty.
        QCOMPARE(root->first(QStringLiteral("h4"))->text, QString());
        QCOMPARE(root->first(QStringLiteral("footer"))->childTexts(), (QStringList{"thank you", ""}));
    }

    void everyValueIsEscaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("img with handler") << "<img src=x onerror=alert(1)>";
        QTest::newRow("script") << "</td></tr></tbody></table><script>alert(1)</script>";
        QTest::newRow("attribute break-out") << "\" onload=\"alert(1)";
        QTest::newRow("ampersand and entity") << "Fish & Chips &amp; &lt;b&gt;";
        QTest::newRow("placeholders") << "%1 %2 %3";
    }
    void everyValueIsEscaped()
    {
        QFETCH(QString, value);
        TestEnv env;
        env.storeCompany();
        for (const char *key : {"logo", "outletname", "outletaddress", "footer"})
            env.store(QString::fromLatin1(key), value);
        Order order = sampleOrder();
        order.invoiceNumber = order.invoiceDate = order.payType = order.grossTotal = order.vatAmount = order.discount =
            order.netTotal = value;
        order.lines = {OrderProduct{1, value, 1, value, value, value}};

        const auto root = parse(TestEnv::wait(html::invoiceGenerator(order)));
        QVERIFY(root);
        // The values stay text: no element or attribute came from them.
        QCOMPARE(root->all(QStringLiteral("img")).size(), 1);
        QCOMPARE(root->all(QStringLiteral("script")).size(), 0);
        QCOMPARE(root->all(QStringLiteral("tr")).size(), 2);
        const Node *img = root->first(QStringLiteral("img"));
        QCOMPARE(img->attributes.size(), 2);
        QCOMPARE(img->attributes.value(QStringLiteral("src")).toString(),
                 QStringLiteral("http://") + env.backend().hostPort() + value);
        QCOMPARE(root->first(QStringLiteral("h4"))->text, value.trimmed());
        QCOMPARE(rowsOf(*root->first(QStringLiteral("table"))), QStringList{value.trimmed() + "|1|" + value.trimmed()});
        QCOMPARE(root->first(QStringLiteral("section"))->children[1]->childTexts().value(0),
                 "Inv.: " + value.trimmed());
        QCOMPARE(summaries(*root).value(0).value(0), "Subtotal:|" + value.trimmed() + " AED");
        QCOMPARE(root->first(QStringLiteral("footer"))->childTexts().value(1), value.trimmed());

        // The same in Arabic receipts, whose values sit in elements of
        // their own.
        const Installation original = Installation::current();
        const auto restore = qScopeGuard([&] { Installation::setCurrent(original); });
        for (const QString &language : {QStringLiteral("ar"), QStringLiteral("ar+en")}) {
            Installation installation = original;
            installation.receiptLanguage = language;
            Installation::setCurrent(installation);
            const auto arabic = parse(TestEnv::wait(html::invoiceGenerator(order)));
            QVERIFY(arabic);
            QCOMPARE(arabic->all(QStringLiteral("img")).size(), 1);
            QCOMPARE(arabic->all(QStringLiteral("script")).size(), 0);
            QCOMPARE(arabic->all(QStringLiteral("tr")).size(), 2);
            QCOMPARE(rowsOf(*arabic->first(QStringLiteral("table"))),
                     QStringList{value.trimmed() + "|1|" + value.trimmed()});
        }
    }

    // The receipt's language ("receiptLanguage"): Arabic labels, the
    // document right to left, each amount and name in a run of its own
    // (<bdi>), so "26.50 AED" reads the same beside Arabic; both languages
    // keep the English document with the Arabic beside or above it.
    void receiptDocumentInArabic_data()
    {
        // clang-format off
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QList<QStringList>>("summary");
        QTest::addColumn<QString>("thanks");
        // Texts as the reader gives them: each piece between tags trimmed.
        QTest::newRow("ar") << u"ar"_s << u"rtl"_s << u"فاتورة نقطة البيع"_s
            << QStringList{u"رقم الفاتورة:INV-0042"_s, u"التاريخ:2024-05-01"_s, u"طريقة الدفع:بطاقة"_s}
            << QStringList{u"الصنف"_s, u"الكمية"_s, u"الإجمالي (AED)"_s}
            << QList<QStringList>{{u"المجموع الفرعي:|26.50 AED"_s, u"ضريبة القيمة المضافة:|1.33 AED"_s, u"الخصم:|0.00 AED"_s},
                                  {u"الإجمالي الصافي:|27.83 AED"_s, u"عدد الأصناف:|3"_s}}
            << u"شكرًا لكم"_s;
        QTest::newRow("ar+en") << u"ar+en"_s << QString() << u"فاتورة نقطة البيعPOS Invoice"_s
            << QStringList{u"Inv.:INV-0042رقم الفاتورة:"_s, u"Date:2024-05-01التاريخ:"_s, u"Tr. mode:Card / بطاقةطريقة الدفع:"_s}
            << QStringList{u"الصنفitem"_s, u"الكميةqty"_s, u"الإجمالي (AED)total(AED)"_s}
            << QList<QStringList>{{u"Subtotal:|26.50 AED|المجموع الفرعي:"_s, u"VAT :|1.33 AED|ضريبة القيمة المضافة:"_s,
                                   u"Discount:|0.00 AED|الخصم:"_s},
                                  {u"Net total:|27.83 AED|الإجمالي الصافي:"_s, u"Total items:|3|عدد الأصناف:"_s}}
            << u"شكرًا لكمthank you"_s;
        // clang-format on
    }

    void receiptDocumentInArabic()
    {
        QFETCH(QString, language);
        QFETCH(QString, direction);
        QFETCH(QString, title);
        QFETCH(QStringList, details);
        QFETCH(QStringList, heads);
        QFETCH(QList<QStringList>, summary);
        QFETCH(QString, thanks);
        TestEnv env;
        storeOutlet(env);
        const Installation original = Installation::current();
        const auto restore = qScopeGuard([&] { Installation::setCurrent(original); });
        Installation installation = original;
        installation.receiptLanguage = language;
        Installation::setCurrent(installation);

        const auto root = parse(TestEnv::wait(html::invoiceGenerator(sampleOrder())));
        QVERIFY(root);
        QCOMPARE(root->attributes.value(QStringLiteral("dir")).toString(), direction);
        const Node *section = root->first(QStringLiteral("section"));
        QCOMPARE(section->children[0]->text, title);
        QCOMPARE(section->children[1]->childTexts(), details);
        const Node *table = section->first(QStringLiteral("table"));
        QCOMPARE(table->first(QStringLiteral("thead"))->first(QStringLiteral("tr"))->childTexts(), heads);
        QCOMPARE(rowsOf(*table), (QStringList{"Falafel Wrap|5|10.50", "Mint Tea|1|6.83", "Lunch Combo|2|10.50"}));
        QCOMPARE(summaries(*root), summary);
        QCOMPARE(root->first(QStringLiteral("footer"))->childTexts(), (QStringList{thanks, "See you soon"}));
        // Every amount and every name is a run of its own.
        for (const Node *row : section->all(QStringLiteral("div")))
            if (row->text.contains(u"AED"_s) && row->children.size() >= 2 && row->children[0]->name == u"p")
                QCOMPARE(row->children[1]->first(QStringLiteral("bdi"))->text, row->children[1]->text);
        for (const Node *cell : table->first(QStringLiteral("tbody"))->all(QStringLiteral("tr")))
            QCOMPARE(cell->children[0]->first(QStringLiteral("bdi"))->text, cell->children[0]->text);
    }

private:
    // Walks the visual tree through childItems() and not the QObject children, so items placed
    // inside other items by the view are reached. Names are added parent first.
    static void collectNames(QQuickItem *item, QStringList &names)
    {
        // Accessible.name is an attached property, which can be looked up by this name only with
        // the item's QML context. Where that fails the value is invalid, and the item is skipped,
        // but its children are still visited.
        const QVariant name = QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).read();
        if (name.isValid() && !name.toString().isEmpty())
            names << name.toString();
        for (QQuickItem *child : item->childItems())
            collectNames(child, names);
    }
};

// The tests open windows, so the main function has to create a GUI application.
QTEST_MAIN(TestInvoice)
#include "tst_invoice.moc"
