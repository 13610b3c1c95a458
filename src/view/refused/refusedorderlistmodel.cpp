#include "refusedorderlistmodel.h"
#include "utils/biditext.h"
#include "utils/json.h"
#include "utils/numbertext.h"

#include <QCoreApplication>

namespace {

// Longest piece of an answer's body a card shows.
constexpr qsizetype kAnswerShown = 600;

QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// "2 × Burger   25.00 AED"
QString lineText(const Json &line, const QHash<QString, QString> &names)
{
    const Json idValue = line.value("id", Json());
    const qint64 id = idValue.is_number_integer() ? idValue.get<qint64>() : 0;
    const QString category = textOf(line.value("category", Json()));
    QString name = names.value(RefusedOrderListModel::nameKey(id, category));
    if (name.isEmpty())
        name = textOf(line.value("item_code", Json()));
    const Json quantity = line.value("quantity", Json());
    const Json gross = line.value("gross_total", Json());
    //: A line of a refused order: its quantity, then the product's name.
    QString text = QCoreApplication::translate("RefusedOrderListModel", "%1 × %2")
                       .arg(quantity.is_number() ? QString::number(quantity.get<qint64>()) : QStringLiteral("?"), name);
    if (gross.is_number()) {
        //: The line's amount after the product's name; %1 is the amount with its currency, as "25.00 AED".
        text += QCoreApplication::translate("RefusedOrderListModel", "   %1")
                    .arg(BidiText::leftToRight(NumberText::twoDecimals(gross.get<double>()) + QStringLiteral(" AED")));
    }
    return text;
}

} // namespace

QString RefusedOrderListModel::nameKey(qint64 id, const QString &category)
{
    return QString::number(id) + u'/' + category;
}

RefusedOrderListModel::Card RefusedOrderListModel::cardOf(const RefusedOrder &order,
                                                          const QHash<QString, QString> &names)
{
    Card card;
    card.key = order.key;
    card.queued = tr("Queued %1").arg(BidiText::leftToRight(order.key.left(19)));
    card.status = tr("Refused with status %1").arg(order.status);
    QString answer = QString::fromUtf8(order.body).simplified();
    if (answer.size() > kAnswerShown)
        answer = answer.left(kAnswerShown) + QStringLiteral("\u2026");
    card.answer = answer;
    if (order.document.isEmpty()) {
        card.total = tr("The order's document is missing");
        return card;
    }
    try {
        const Json document = JsonUtil::parse(order.document);
        const Json lines = document.value("invoice", Json::object()).value("invoiceProducts", Json::array());
        for (const Json &line : lines)
            if (line.is_object())
                card.lines.append(lineText(line, names));
        Json total = document.value("total", Json());
        if (!total.is_number())
            total = document.value("subtotal", Json());
        if (total.is_number())
            //: %1 is the amount with its currency, as "25.00 AED".
            card.total =
                tr("Total: %1")
                    .arg(BidiText::leftToRight(NumberText::twoDecimals(total.get<double>()) + QStringLiteral(" AED")));
    } catch (const std::exception &) {
        card.total = tr("The order's document cannot be read");
    }
    return card;
}

void RefusedOrderListModel::setOrders(const QList<RefusedOrder> &orders, const QHash<QString, QString> &names)
{
    beginResetModel();
    m_cards.clear();
    for (const RefusedOrder &order : orders)
        m_cards.append(cardOf(order, names));
    endResetModel();
}

QString RefusedOrderListModel::keyAt(int row) const
{
    return row >= 0 && row < m_cards.size() ? m_cards.at(row).key : QString();
}

int RefusedOrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant RefusedOrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Card &card = m_cards.at(index.row());
    switch (role) {
    case KeyRole:
        return card.key;
    case QueuedRole:
        return card.queued;
    case StatusRole:
        return card.status;
    case AnswerRole:
        return card.answer;
    case LinesRole:
        return card.lines;
    case TotalRole:
        return card.total;
    default:
        return {};
    }
}

QHash<int, QByteArray> RefusedOrderListModel::roleNames() const
{
    return {{KeyRole, "key"},       {QueuedRole, "queued"}, {StatusRole, "status"},
            {AnswerRole, "answer"}, {LinesRole, "lines"},   {TotalRole, "total"}};
}
