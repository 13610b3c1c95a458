// The product search: the folded names and item codes of tbl_product held in
// memory on the database thread (about 50 bytes a product: 10 MB at 200,000
// products), with each product's key and category. They are read and folded
// from the table on the first search, and read again at the first search
// after its rows changed: any row of it written through this connection
// (the connection reports it), and rows stored or deleted by any other
// means as far as the smallest and largest key or the count show them (keys
// only grow: a catalogue stored again has new ones). Nothing of it is
// written to the database file. A search tests every product in turn: the
// typed text, folded, is a substring of its folded name or of its folded
// code, as SearchText::fold gives both; at 200,000 products that is about
// 2 ms, where asking SQLite the same of a folded table took 10 to 25 ms.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SqlConnection;

class ProductSearch
{
public:
    // The keys of the stored products whose folded name or item code holds
    // 'folded' (UTF-8, folded with SearchText::fold), of 'category' when
    // one is given, in key order. 'storedCount', when known, is the number
    // of rows of tbl_product. Valid until the next call.
    const std::vector<qint64> &matches(SqlConnection &c, const QByteArray &folded,
                                       const std::optional<QString> &category, std::optional<int> storedCount);
    // A row of tbl_product was inserted, changed or deleted.
    void productsChanged() { m_stale = true; }
    // Forgets everything (the connection closed).
    void clear();

private:
    struct Product
    {
        qint64 key;
        qint32 category; // into m_categories; -1 for none
        quint32 name;    // the folded name at [name, code) of m_text
        quint32 code;    // the folded code at [code, end) of m_text
        quint32 end;
    };
    // The keys' range of the table, for a change made by other means.
    struct Stored
    {
        std::optional<qint64> first, last;
        bool operator==(const Stored &) const = default;
    };

    [[nodiscard]] static Stored storedKeys(SqlConnection &c);
    void build(SqlConnection &c, const Stored &stored);
    const std::vector<qint64> &remember(const QByteArray &folded, const std::optional<QString> &category);
    // Texts of this many bytes or more are looked for in all the text at
    // once, shorter ones product by product.
    static constexpr size_t kScanFrom = 3;
    void eachProduct(std::string_view needle, qint32 category);
    void scanText(std::string_view needle, qint32 category);

    bool m_built = false;
    bool m_stale = false;
    Stored m_stored;
    std::vector<Product> m_products;
    std::string m_text;
    QStringList m_categories;
    // The last search, for the pages after the first.
    QByteArray m_lastText;
    std::optional<QString> m_lastCategory;
    bool m_lastValid = false;
    std::vector<qint64> m_lastKeys;
};
