#include "productstore.h"
#include "catalogue.h"
#include "productdecoder.h"
#include "database/dbthread.h"
#include "model/chunkfeed.h"
#include "utils/numbertext.h"

#include <QScopeGuard>
#include <QThreadPool>

namespace {

const QString kTable = QStringLiteral("tbl_product");
const QStringList kColumns{QStringLiteral("product_id"),       QStringLiteral("product_code"),
                           QStringLiteral("product_name"),     QStringLiteral("product_price"),
                           QStringLiteral("product_category"), QStringLiteral("product_image"),
                           QStringLiteral("product_vat"),      QStringLiteral("product_isactive")};
constexpr qsizetype kChunk = 1000;

using ProductFeed = ChunkFeed<RowBatch>;

// Thrown by the decoder's sink when the database side stopped taking rows.
struct FeedAbandoned
{};

// Thrown inside the transaction to roll it back when decoding failed.
struct DecodingFailed
{};

// The rows of the products, as Catalogue::productRow makes them, straight
// from the decoder's texts.
class Rows
{
public:
    explicit Rows(std::shared_ptr<ProductFeed> feed)
        : m_feed(std::move(feed))
    {
    }

    void add(const ProductDecoder::Fields &product)
    {
        const auto optionalText = [this](const std::optional<std::string_view> &text) {
            text ? m_batch.addText(*text) : m_batch.addNull();
        };
        m_batch.addInteger(product.id);
        optionalText(product.code);
        optionalText(product.name);
        m_batch.addReal(Catalogue::storedPrice(product.price, m_index++));
        m_batch.addText(product.category);
        m_batch.addText(product.image);
        // Most products share their tax rate: its text is made once.
        if (product.vat != m_vat || m_vatText.isEmpty()) {
            m_vat = product.vat;
            m_vatText = NumberText::shortest(product.vat).toUtf8();
        }
        m_batch.addText(std::string_view(m_vatText.constData(), size_t(m_vatText.size())));
        m_batch.addInteger(0);
        if (m_batch.rows() == kChunk && !m_feed->push(std::exchange(m_batch, RowBatch(int(kColumns.size())))))
            throw FeedAbandoned{};
    }
    void finish()
    {
        if (!m_batch.isEmpty())
            m_feed->push(std::exchange(m_batch, RowBatch(int(kColumns.size()))));
    }

private:
    std::shared_ptr<ProductFeed> m_feed;
    RowBatch m_batch{int(kColumns.size())};
    qsizetype m_index = 0;
    double m_vat = 0;
    QByteArray m_vatText;
};

} // namespace

namespace ProductStore {

QCoro::Task<> replaceAll(QByteArray body, QList<DatabaseHelper::TableRows> alongside)
{
    auto feed = std::make_shared<ProductFeed>();
    const auto decode = [body, feed] {
        try {
            Rows rows(feed);
            ProductDecoder::decode(body, [&rows](const ProductDecoder::Fields &product) { rows.add(product); });
            rows.finish();
            feed->close();
        } catch (const FeedAbandoned &) {
            feed->close();
        } catch (...) {
            feed->close(std::current_exception());
        }
    };
    QThreadPool::globalInstance()->start(decode);

    const auto store = [feed, alongside](SqlConnection &c) {
        const auto abandon = qScopeGuard([&] { feed->abandon(); });
        c.transaction([&] {
            c.dropProductIndexes();
            c.exec(QStringLiteral("DELETE FROM ") + kTable);
            while (std::optional<RowBatch> chunk = feed->next())
                c.insertMany(kTable, kColumns, *chunk);
            if (feed->error())
                throw DecodingFailed{};
            c.createProductIndexes();
            DatabaseHelper::replaceIn(c, alongside);
        });
    };
    try {
        co_await DbCall<void>(store);
    } catch (const DecodingFailed &) {
    }
    if (std::exception_ptr error = feed->error())
        std::rethrow_exception(error);
}

} // namespace ProductStore
