// Rows for one bulk insert, held compactly: the values of each row one after
// another (as many as the batch has columns), their texts (UTF-8) in one
// buffer. A decoder fills a batch as it reads an answer, and the database
// thread binds the values straight from it (SqlConnection::insertMany),
// without a QString or QVariant per value.
#pragma once
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class RowBatch
{
public:
    struct Value
    {
        enum class Type : quint8 { Null, Integer, Real, Text };
        Type type = Type::Null;
        union
        {
            qint64 integer = 0;
            double real;
        };
        // Text: the bytes at [integer, integer + size) of the batch's text.
        qint32 size = 0;
    };

    explicit RowBatch(int columns)
        : m_columns(columns)
    {
    }

    // The next value of the row being filled.
    void addNull() { m_values.push_back(Value{}); }
    void addInteger(qint64 number)
    {
        Value value;
        value.type = Value::Type::Integer;
        value.integer = number;
        m_values.push_back(value);
    }
    void addReal(double number)
    {
        Value value;
        value.type = Value::Type::Real;
        value.real = number;
        m_values.push_back(value);
    }
    void addText(std::string_view utf8)
    {
        Value value;
        value.type = Value::Type::Text;
        value.integer = qint64(m_text.size());
        value.size = qint32(utf8.size());
        m_text.append(utf8);
        m_values.push_back(value);
    }
    void addText(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        addText(std::string_view(utf8.constData(), size_t(utf8.size())));
    }

    [[nodiscard]] int columns() const { return m_columns; }
    // Rows whose values are all there.
    [[nodiscard]] qsizetype rows() const { return qsizetype(m_values.size()) / m_columns; }
    [[nodiscard]] bool isEmpty() const { return m_values.empty(); }
    [[nodiscard]] const Value &value(qsizetype row, int column) const
    {
        return m_values[size_t(row * m_columns + column)];
    }
    [[nodiscard]] std::string_view text(const Value &value) const
    {
        return std::string_view(m_text).substr(size_t(value.integer), size_t(value.size));
    }

private:
    int m_columns;
    std::vector<Value> m_values;
    std::string m_text;
};
