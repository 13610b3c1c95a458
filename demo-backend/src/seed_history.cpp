// The POS sessions of the sample outlets and their order history: a closed
// session from the day before and an open one now, each with some orders made
// from documents shaped like the ones the till posts.
#include "seed.h"

#include "money.h"

#include <cmath>
#include <random>
#include <vector>

namespace demo {

namespace {

struct SellableProduct
{
    std::int64_t id;
    std::string code;
    std::string category; // group id text, "combo", or "0"
    double price;
    double vat;
};

// Loads either the plain products or the combos, leaving out rows marked as generated. The order
// by id keeps each product at the same position, which the repeatable random picks rely on.
std::vector<SellableProduct> loadProducts(Database &db, bool combos)
{
    std::vector<SellableProduct> products;
    auto rows = db.prepare("SELECT id, item_code, group_id, is_combo, sales_price, vat_percentage FROM products"
                           " WHERE generated = 0 AND is_combo = ? ORDER BY id");
    rows.bind(1, static_cast<std::int64_t>(combos));
    while (rows.step()) {
        // The combo flag wins over the group: a plain product in group 4 gives "4", one without a
        // group gives "0".
        const std::string category = rows.integer(3) ? "combo" : rows.isNull(2) ? "0" : std::to_string(rows.integer(2));
        // A price or rate that cannot be parsed counts as 0 instead of stopping the seeding.
        products.push_back({rows.integer(0), rows.text(1), category, money::parse(rows.text(4)).value_or(0),
                            money::parse(rows.text(5)).value_or(0)});
    }
    return products;
}

// Makes order documents from a seeded generator, so the same seed and catalogue give the same
// series. Each draw moves the generator on, so adding, removing or reordering one changes all that
// follows. Plain remainders of mt19937 are used, whose number sequence the C++ standard fixes.
class DocumentMaker
{
public:
    DocumentMaker(Database &db, unsigned seed)
        : products_(loadProducts(db, false))
        , combos_(loadProducts(db, true))
        , random_(seed)
    {
    }

    nlohmann::json next()
    {
        nlohmann::json lines = nlohmann::json::array();
        const int productLines = 1 + static_cast<int>(random_() % 3);
        // Three in ten documents get a combo line on top of their one to three product lines. With
        // no combos the second test is skipped, and so is its draw.
        const bool withCombo = !combos_.empty() && random_() % 10 < 3;
        double subtotal = 0, tax = 0;
        // Adds one line and its share to the running sums. A price of 20, quantity 2 and rate 5
        // give a gross of 40 and a tax of 2; the line's vat_amount then carries the rate 5, not
        // the 2.
        auto addLine = [&](const SellableProduct &product) {
            const auto quantity = static_cast<std::int64_t>(1 + random_() % 3);
            const double gross = product.price * static_cast<double>(quantity);
            subtotal += gross;
            tax += gross * product.vat / 100;
            lines.push_back({{"category", product.category},
                             {"gross_total", gross},
                             {"id", product.id},
                             {"item_code", product.code},
                             {"net_amount", gross},
                             {"quantity", quantity},
                             {"s_no", lines.size() + 1},
                             {"vat_amount", product.vat}});
        };
        // At least one plain product must be loaded, since a remainder by zero is undefined; the
        // catalogue therefore has to be seeded before.
        for (int i = 0; i < productLines; ++i)
            addLine(products_[random_() % products_.size()]);
        if (withCombo)
            addLine(combos_[random_() % combos_.size()]);

        // One document in five gets 10 percent off. With a subtotal of 40 and tax of 2 the total
        // falls from 42 to 37.8, totalTax to 1.8, and discountedAmount is 4.
        const double discount = random_() % 5 == 0 ? 10.0 : 0.0;
        const double total = subtotal + tax;
        const double discountedTotal = total * (100 - discount) / 100;
        // Repeated entries act as weights: cash and card come up twice as often as either of the
        // other two.
        static constexpr const char *kPaytypes[] = {"Cash", "Cash", "Card", "Card", "Cash & card", "Delivery company"};
        const std::string paytype = kPaytypes[random_() % std::size(kPaytypes)];

        nlohmann::ordered_json document = {
            {"paytype", paytype},
            {"subtotal", subtotal},
            {"total", discountedTotal},
            {"totalTax", tax * (100 - discount) / 100},
            {"discount", discount},
            {"discountedAmount", subtotal * discount / 100},
            {"discountType", "DISCOUNT_BY_PERCENTAGE"},
        };
        // Cash is rounded up to a whole amount, so 37.8 is paid with 38, while a card pays the
        // exact total.
        const double rounded = std::ceil(discountedTotal);
        if (paytype == "Cash") {
            document["cashAmount"] = rounded;
        } else if (paytype == "Card") {
            document["card_number"] = "4111";
            document["card_type"] = "Visa";
            document["cardAmount"] = discountedTotal;
        } else if (paytype == "Cash & card") {
            document["cashAmount"] = 20.0;
            document["card_number"] = "5500";
            document["card_type"] = "Master";
            document["cardAmount"] = discountedTotal - 20.0;
        } else {
            // Gives a four-digit number from 1000 to 9999.
            document["card_number"] = "DLV-" + std::to_string(1000 + random_() % 9000);
        }
        document["invoice"] = {{"invoiceProducts", lines}};
        // Going through text turns the ordered document into the plain json type that is returned,
        // which sorts its keys by name.
        return nlohmann::json::parse(document.dump());
    }

private:
    std::vector<SellableProduct> products_;
    std::vector<SellableProduct> combos_;
    std::mt19937 random_;
};

} // namespace

void Seeder::seedSessionsAndHistory(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    // One maker with a fixed seed serves all outlets in turn, so each seeding of the same
    // catalogue gives the same documents, and only the times differ.
    DocumentMaker maker(db_, 7u);
    auto openSession = db_.prepare("INSERT INTO pos_sessions (outlet_id, opened_at, closed_at, is_closed)"
                                   " VALUES (?, ?, ?, ?)");
    // The ids are collected first, so the query has finished before the loop starts inserting.
    std::vector<std::int64_t> outlets;
    auto outletRows = db_.prepare("SELECT id FROM outlets ORDER BY id");
    while (outletRows.step())
        outlets.push_back(outletRows.integer(0));

    for (const std::int64_t outlet : outlets) {
        // The earlier session lasts 14 hours, from 30 to 16 hours ago, and the current one began 6
        // hours ago.
        const auto previousStart = now - hours(30);
        const auto currentStart = now - hours(6);
        openSession.bindAll(outlet, localTimeText(previousStart), localTimeText(now - hours(16)), std::int64_t{1});
        openSession.run();
        openSession.reset();
        const std::int64_t previous = db_.lastInsertId();
        openSession.bindAll(outlet, localTimeText(currentStart));
        // The open session has no closing time, so the last two values are bound by position after
        // the first two.
        openSession.bindNull(3).bind(4, std::int64_t{0});
        openSession.run();
        openSession.reset();
        const std::int64_t current = db_.lastInsertId();

        // The outlet number shifts the times so that outlets do not sell in step. For outlet 1 the
        // orders fall 27 to 747 minutes after opening, within the session's 840.
        for (int i = 0; i < 10; ++i)
            orders_.place(outlet, previous, std::nullopt, maker.next(),
                          localTimeText(previousStart + minutes(20 + 80 * i + 7 * static_cast<int>(outlet))));
        // For outlet 3 the last order comes 250 minutes after opening, so none lies later than
        // now, 360 minutes after it.
        for (int i = 0; i < 4; ++i)
            orders_.place(outlet, current, std::nullopt, maker.next(),
                          localTimeText(currentStart + minutes(25 + 70 * i + 5 * static_cast<int>(outlet))));
    }
}

} // namespace demo
