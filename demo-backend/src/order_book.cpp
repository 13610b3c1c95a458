/*
 * Stores orders sent by the client and turns stored ones back into JSON. place() checks the
 * document, computes the totals, draws a ticket and an invoice number, writes the order and its
 * lines, and answers by reading the order back through find(). completed() and find() share
 * load(), which reads columns by position, so their SELECT lists must keep the same order. place()
 * opens no transaction of its own around its several writes.
 */
#include "order_book.h"

#include "money.h"

#include <cstdio>
#include <vector>

namespace demo {

namespace {

// One order line as read from the document. The gross amount covers the whole quantity before
// discount and VAT; the VAT rate is a percentage.
struct Line
{
    std::int64_t productId = 0;
    bool combo = false;
    std::string name;
    std::int64_t quantity = 0;
    double gross = 0;
    double vatRate = 0;
};

struct ProductInfo
{
    std::string name;
    double price = 0;
    double vat = 0;
    bool combo = false;
};

std::optional<ProductInfo> lookupProduct(Database &db, std::int64_t id)
{
    auto statement = db.prepare("SELECT name, sales_price, vat_percentage, is_combo FROM products WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    // Prices and rates are stored as text; one that does not parse counts as 0.
    return ProductInfo{statement.text(0), money::parse(statement.text(1)).value_or(0),
                       money::parse(statement.text(2)).value_or(0), statement.integer(3) != 0};
}

// Accepts 12.5 as well as "12.50". Anything else, including the null that callers pass for an
// absent key, gives nullopt so that their fallback applies.
std::optional<double> number(const nlohmann::json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return money::parse(value.get<std::string>());
    return std::nullopt;
}

Line readLine(Database &db, const nlohmann::json &item, std::size_t position)
{
    const std::string where = "invoiceProducts[" + std::to_string(position) + "]";
    if (!item.is_object())
        throw OrderRejected(where + " is not an object");
    // contains() must come before [], because reading an absent key of a const JSON object is
    // undefined. A value written as 2.0 is not an integer here.
    if (!item.contains("id") || !item["id"].is_number_integer())
        throw OrderRejected(where + ".id must be an integer");
    if (!item.contains("quantity") || !item["quantity"].is_number_integer()
        || item["quantity"].get<std::int64_t>() <= 0)
        throw OrderRejected(where + ".quantity must be a positive integer");

    Line line;
    line.productId = item["id"].get<std::int64_t>();
    line.quantity = item["quantity"].get<std::int64_t>();
    // Comparing as JSON means that an absent or non-text category is simply unequal and does not
    // throw.
    line.combo = item.value("category", nlohmann::json()) == "combo";
    const auto product = lookupProduct(db, line.productId);
    // An unknown product does not reject the order: its line is named after the item code, or
    // after the id, as in "Item 42".
    if (product) {
        line.name = product->name;
        line.combo = line.combo || product->combo;
    } else {
        const std::string code =
            item.value("item_code", nlohmann::json()).is_string() ? item["item_code"].get<std::string>() : "";
        line.name = code.empty() ? "Item " + std::to_string(line.productId) : "Item " + code;
    }
    // Used when gross_total is absent or unreadable: a price of 2.50 and quantity 3 give 7.50. A
    // gross_total of 0 that was sent is kept.
    const double fallbackGross = product ? product->price * static_cast<double>(line.quantity) : 0;
    line.gross = number(item.value("gross_total", nlohmann::json())).value_or(fallbackGross);
    // The client sends the product's VAT percentage under "vat_amount".
    line.vatRate = number(item.value("vat_amount", nlohmann::json())).value_or(product ? product->vat : 0);
    return line;
}

// The match is exact, so an empty or unfamiliar payment type counts as "Unpaid".
std::string paymentStatus(const std::string &paytype)
{
    if (paytype == "Cash" || paytype == "Card" || paytype == "Cash & card")
        return "Paid";
    if (paytype == "Delivery company")
        return "Pending";
    return "Unpaid";
}

} // namespace

Json OrderBook::place(std::int64_t outletId, std::int64_t sessionId, std::optional<std::int64_t> employeeId,
                      const nlohmann::json &document, const std::string &invoiceDate)
{
    if (!document.is_object())
        throw OrderRejected("the order must be a JSON object");
    const auto invoice = document.find("invoice");
    if (invoice == document.end() || !invoice->is_object() || !invoice->contains("invoiceProducts")
        || !(*invoice)["invoiceProducts"].is_array())
        throw OrderRejected("invoice.invoiceProducts must be a list");
    const auto &items = (*invoice)["invoiceProducts"];
    if (items.empty())
        throw OrderRejected("an order needs at least one line");

    // All lines are read before the first write, so a rejected order leaves the ticket counter
    // untouched.
    std::vector<Line> lines;
    for (std::size_t i = 0; i < items.size(); ++i)
        lines.push_back(readLine(db_, items[i], i));

    const std::string paytype =
        document.value("paytype", nlohmann::json()).is_string() ? document["paytype"].get<std::string>() : "";
    const double discountValue = number(document.value("discount", nlohmann::json())).value_or(0);
    const bool byAmount = document.value("discountType", nlohmann::json()) == "DISCOUNT_BY_AMOUNT";

    // Same arithmetic as the till: the discount is shared over the lines in
    // proportion to their net amounts, and VAT is charged on what remains.
    double subtotal = 0;
    // The subtotal has to be complete before the next loop, which divides by it.
    for (const auto &line : lines)
        subtotal += line.gross;
    double discount = 0, vat = 0, total = 0;
    // Lines of 60 and 40 at 5% VAT with a discount of 10 by amount get shares of 6 and 4. That
    // leaves 54 and 36, with VAT of 2.70 and 1.80, so the total is 94.50. A 10% discount gives the
    // same figures. With a zero subtotal a discount by amount is not applied, which avoids
    // dividing by zero.
    for (const auto &line : lines) {
        const double share =
            byAmount ? (subtotal != 0 ? line.gross / subtotal * discountValue : 0) : line.gross * discountValue / 100;
        const double net = line.gross - share;
        discount += share;
        vat += net * line.vatRate / 100;
        total += net + net * line.vatRate / 100;
    }

    auto ticket = db_.prepare("SELECT next_ticket FROM pos_sessions WHERE id = ?");
    ticket.bind(1, sessionId);
    // The order takes the value from before the increment: 7 is used and 8 stored. Without a
    // session row the ticket is 1 and the update changes nothing.
    const std::int64_t ticketNo = ticket.step() ? ticket.integer(0) : 1;
    db_.prepare("UPDATE pos_sessions SET next_ticket = next_ticket + 1 WHERE id = ?").bind(1, sessionId).run();

    auto prefix = db_.prepare("SELECT code FROM outlets WHERE id = ?");
    prefix.bind(1, outletId);
    const std::string code = prefix.step() ? prefix.text(0) : "INV";
    auto count = db_.prepare("SELECT COUNT(*) FROM orders WHERE outlet_id = ?");
    count.bind(1, outletId);
    // With 41 orders already stored for the outlet and the code "INV", the number is "INV-000042".
    // It relies on orders staying in the table, as a deletion would lower the count.
    const std::int64_t sequence = (count.step() ? count.integer(0) : 0) + 1;
    char invoiceNumber[32];
    std::snprintf(invoiceNumber, sizeof invoiceNumber, "%s-%06lld", code.c_str(), static_cast<long long>(sequence));

    // gross_total holds the subtotal before discount, vat_amount the VAT after it, and net_total
    // what is to be paid, VAT included. In the example above these are 100.00, 4.50 and 94.50. The
    // received document is stored whole beside them.
    db_.prepare("INSERT INTO orders (outlet_id, pos_session_id, employee_id, ticket_no, invoice_number, invoice_date,"
                " payment_status, delivery_status, paytype, discount, gross_total, vat_amount, net_total, document)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bindAll(outletId, sessionId, employeeId, ticketNo, std::string(invoiceNumber), invoiceDate,
                 paymentStatus(paytype), std::string(paytype == "Delivery company" ? "Pending" : "Delivered"), paytype,
                 money::format(discount), money::format(subtotal), money::format(vat), money::format(total),
                 document.dump())
        .run();
    // Must be read before the lines go in, because each insert on the connection replaces this id.
    const std::int64_t orderId = db_.lastInsertId();

    auto insertLine = db_.prepare("INSERT INTO order_lines (order_id, s_no, product_id, is_combo, name, quantity,"
                                  " gross_total, vat_amount, net_amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Numbers the lines from 1 in document order, the order in which prepareLines() returns them.
    std::int64_t sNo = 1;
    for (const auto &line : lines) {
        // Line figures leave the order's discount out: 60.00 at 5% stores 3.00 VAT and a net
        // amount of 63.00.
        const double lineVat = line.gross * line.vatRate / 100;
        insertLine.bindAll(orderId, sNo++, line.productId, static_cast<std::int64_t>(line.combo), line.name,
                           line.quantity, money::format(line.gross), money::format(lineVat),
                           money::format(line.gross + lineVat));
        insertLine.run();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insertLine.reset();
    }
    return find(orderId);
}

Json OrderBook::completed(std::int64_t outletId)
{
    Json answer = Json::array();
    auto orders = db_.prepare("SELECT id, invoice_number, payment_status, invoice_date, ticket_no, delivery_status,"
                              " discount, paytype, gross_total, net_total, vat_amount, outlet_id, pos_session_id"
                              " FROM orders WHERE outlet_id = ? ORDER BY id DESC");
    orders.bind(1, outletId);
    // One lines statement serves every order; load() rebinds it while the orders query stays on
    // its current row.
    auto lines = prepareLines();
    while (orders.step())
        answer.push_back(load(orders, lines));
    return answer;
}

Json OrderBook::find(std::int64_t orderId)
{
    auto orders = db_.prepare("SELECT id, invoice_number, payment_status, invoice_date, ticket_no, delivery_status,"
                              " discount, paytype, gross_total, net_total, vat_amount, outlet_id, pos_session_id"
                              " FROM orders WHERE id = ?");
    orders.bind(1, orderId);
    // An unknown id gives JSON null.
    if (!orders.step())
        return Json();
    auto lines = prepareLines();
    return load(orders, lines);
}

Statement OrderBook::prepareLines()
{
    // The left join keeps lines whose product is not in the table. Their item code is NULL, which
    // load() turns into an empty string.
    return db_.prepare("SELECT l.id, l.product_id, l.is_combo, l.name, l.quantity, l.gross_total, l.vat_amount,"
                       " l.net_amount, p.item_code FROM order_lines l LEFT JOIN products p ON p.id = l.product_id"
                       " WHERE l.order_id = ? ORDER BY l.s_no");
}

// Expects row to stand on a row already, and uses lines up for that order's id.
Json OrderBook::load(Statement &row, Statement &lines)
{
    const std::int64_t id = row.integer(0);
    Json order = {
        {"id", id},
        {"invoice_number", row.text(1)},
        {"payment_status", row.text(2)},
        {"invoice_date", row.text(3)},
        {"ticket_no", row.integer(4)},
        {"delivery_status", row.text(5)},
        {"discount", row.text(6)},
        {"paytype", row.text(7)},
        {"gross_total", row.text(8)},
        {"net_total", row.text(9)},
        {"vat_amount", row.text(10)},
        {"outlet", row.integer(11)},
        {"pos_session", row.integer(12)},
    };
    Json products = Json::array();
    Json combos = Json::array();
    // The statement may still hold the previous order's state, so it is reset before binding.
    lines.reset();
    lines.bind(1, id);
    while (lines.step()) {
        if (lines.integer(2) != 0) {
            // A combo's id is the product id, whereas a plain line below carries the order line's
            // own id and nests the product's.
            combos.push_back({{"id", lines.integer(1)},
                              {"combo", lines.text(3)},
                              {"quantity", lines.integer(4)},
                              {"gross_total", lines.text(5)},
                              {"net_amount", lines.text(7)},
                              {"vat_amount", lines.text(6)}});
        } else {
            products.push_back({{"id", lines.integer(0)},
                                {"product",
                                 {{"id", lines.integer(1)},
                                  {"name", lines.text(3)},
                                  {"item_code", lines.optionalText(8).value_or("")}}},
                                {"quantity", lines.integer(4)},
                                {"gross_total", lines.text(5)},
                                {"net_amount", lines.text(7)},
                                {"vat_amount", lines.text(6)}});
        }
    }
    // Both lists are present even when empty, since they start as arrays and not as null.
    order["invdetails"] = std::move(products);
    order["combo_invdetails"] = std::move(combos);
    return order;
}

} // namespace demo
