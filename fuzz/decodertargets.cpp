#include "decodertargets.h"
#include "model/catalogue/cataloguedecode.h"
#include "model/orders/completedorders.h"
#include "model/customers/customer.h"
#include "model/customers/deliverycompany.h"
#include "model/customers/driver.h"
#include "model/orders/orderstorefile.h"
#include "model/outlet/outletlist.h"
#include "model/outlet/possession.h"
#include "model/recordlist.h"
#include "model/outlet/settingsanswer.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "view/apipage/directoryanswer.h"

#include <simdjson.h>
#include <stdexcept>

namespace DecoderTargets {

namespace {

// The error type must stay apart from TarvikError, which callers swallow as a normal refusal; a
// broken property would otherwise go unnoticed.
void require(bool holds, const char *property)
{
    if (!holds)
        throw std::logic_error(property);
}

void outlets(const QByteArray &body)
{
    // Decoding hands back a failure beside the outlets it could read, so those rows are checked
    // before the failure is thrown on.
    const OutletList::Decoded decoded = OutletList::decode(body);
    for (const Outlets &outlet : decoded.outlets)
        require(OutletList::row(outlet).size() == 3, "an outlet row has its three columns");
    if (decoded.failure)
        std::rethrow_exception(decoded.failure);
}

void settings(const QByteArray &body)
{
    require(SettingsAnswer::decode(body).size() == 7, "the settings answer sets seven preferences");
}

// Whether simdjson's parser that builds the whole document takes the body:
// the streaming decoders refuse exactly what it refuses.
bool wellFormed(const QByteArray &body, bool *isList = nullptr)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const bool parsed = parser.parse(body.constData(), size_t(body.size())).get(root) == simdjson::SUCCESS;
    if (isList)
        *isList = parsed && root.is_array();
    return parsed;
}

void products(const QByteArray &body)
{
    QList<Products> products;
    try {
        products = Catalogue::decodeProducts(body);
    } catch (const JsonError &e) {
        require(e.message().startsWith(u"answer is not JSON") == (!body.isEmpty() && !wellFormed(body)),
                "a body is refused as no JSON exactly when it is not well-formed");
        throw;
    }
    require(wellFormed(body), "a body that is not well-formed gives no product");
    require(Catalogue::productRows(products).size() == products.size(), "one row per product");
}

void groups(const QByteArray &body)
{
    const QList<Groups> groups = Catalogue::decodeGroups(body);
    require(Catalogue::groupRows(groups).size() == groups.size(), "one row per group");
}

// Both questions are asked of the same answer, as the client does.
void posSession(const QByteArray &body)
{
    // A refusal of the first question is held back so that the second is still put to the same
    // body. If the second throws too, its exception is the one that leaves.
    std::exception_ptr failure;
    try {
        (void)PosSession::isClosed(body);
    } catch (const TarvikError &) {
        failure = std::current_exception();
    }
    (void)PosSession::id(body);
    if (failure)
        std::rethrow_exception(failure);
}

// Checks no property of the result; only what the decoder throws counts here.
template<typename T>
void records(const QByteArray &body)
{
    (void)RecordList::decode<T>(body);
}

// Never throws; what it answers is consistent with itself.
void completedOrders(const QByteArray &body)
{
    const CompletedOrders::Download download = CompletedOrders::decode(body);
    if (!download.isArray) {
        require(download.orders.isEmpty() && download.orderRows.isEmpty() && download.lineRows.isEmpty()
                    && download.error.isEmpty() && download.refusedOrderRows == 0,
                "a body that is no array gives nothing");
        bool isList = false;
        require(!wellFormed(body, &isList) || !isList, "a well-formed list is read");
        return;
    }
    require(wellFormed(body), "a body that is not well-formed gives no order");
    require(download.orderRows.rows() + download.refusedOrderRows == download.orders.size(),
            "every order has its row or is counted as refused");
    qsizetype lines = 0;
    for (const Order &order : download.orders)
        lines += order.lines.size();
    require(download.lineRows.rows() == lines, "one line row per line");
}

void directory(const QByteArray &body)
{
    (void)DirectoryAnswer::decode(body);
}

// The file is read as the store loads it; what was read is written back and
// read again unchanged, and every document is decoded as a queued order is.
void orderStore(const QByteArray &body)
{
    // An empty result is how the reader refuses a body, so the target ends without an exception.
    const std::optional<OrderStoreFile::Entries> entries = OrderStoreFile::read(body);
    if (!entries)
        return;
    // Entries are compared, not bytes, so the input may be laid out differently from what the
    // writer produces.
    const std::optional<OrderStoreFile::Entries> again = OrderStoreFile::read(OrderStoreFile::write(*entries));
    require(again.has_value(), "a written store reads back");
    require(*again == *entries, "a written store reads back unchanged");
    for (const auto &entry : *entries) {
        // Caught for each entry, so one unreadable document does not keep the later ones from
        // being parsed. Any exception other than a JsonError still gets out.
        try {
            (void)JsonUtil::parse(entry.second);
        } catch (const JsonError &) {
            // A document that is no JSON is refused when it is sent.
        }
    }
}

} // namespace

const std::vector<Target> &all()
{
    // Built on the first call and kept, so the returned reference and the targets in it stay valid
    // for later callers.
    static const std::vector<Target> targets{
        {"outlets", outlets},
        {"settings", settings},
        {"products", products},
        {"groups", groups},
        {"possession", posSession},
        {"customers", records<Customer>},
        {"drivers", records<Driver>},
        {"deliverycompanies", records<DeliveryCompany>},
        {"completedorders", completedOrders},
        {"directory", directory},
        {"orderstore", orderStore},
    };
    return targets;
}

// Compares the characters of the whole name, case included. The caller has to test for nullptr
// before calling the result.
Run find(std::string_view name)
{
    for (const Target &target : all())
        if (name == target.name)
            return target.run;
    return nullptr;
}

} // namespace DecoderTargets
