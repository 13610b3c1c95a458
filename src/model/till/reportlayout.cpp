#include "reportlayout.h"
#include "database/tilljournal.h"
#include "utils/cents.h"

#include <QCoreApplication>

namespace ReportLayout {

namespace {

// The texts of the reports, translated on screen, English on paper.
class Say
{
public:
    explicit Say(bool translated)
        : m_translated(translated)
    {
    }
    QString operator()(const char *source) const
    {
        return m_translated ? QCoreApplication::translate("ReportLayout", source) : QString::fromUtf8(source);
    }

private:
    bool m_translated;
};

// Stored words (pay and order types) shown in the cashier's language.
const char *const kWords[] = {
    QT_TRANSLATE_NOOP("ReportLayout", "Dine in"),
    QT_TRANSLATE_NOOP("ReportLayout", "Delivery"),
    QT_TRANSLATE_NOOP("ReportLayout", "Take away"),
};

QString word(const Say &say, const QString &stored)
{
    for (const char *known : kWords)
        if (stored == QLatin1String(known))
            return say(known);
    return stored.isEmpty() ? say(QT_TRANSLATE_NOOP("ReportLayout", "(none)")) : stored;
}

QString when(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

class Rows
{
public:
    void add(ReportRow::Kind kind, const QString &label, const QString &count = {}, const QString &amount = {})
    {
        m_rows.append({kind, label, count, amount});
    }
    void line(const QString &label, qint64 count, qint64 amount)
    {
        add(ReportRow::Kind::Line, label, QString::number(count), Cents::text(amount));
    }
    void line(const QString &label, const ReportLine &figures) { line(label, figures.count, figures.amount); }
    void amount(const QString &label, qint64 amount, ReportRow::Kind kind = ReportRow::Kind::Line)
    {
        add(kind, label, {}, Cents::text(amount));
    }
    [[nodiscard]] QList<ReportRow> rows() const { return m_rows; }

private:
    QList<ReportRow> m_rows;
};

void header(Rows &out, const Say &say, const Shift &shift)
{
    out.add(ReportRow::Kind::Note,
            say(QT_TRANSLATE_NOOP("ReportLayout", "Till %1, shift %2")).arg(shift.till).arg(shift.number));
    out.add(ReportRow::Kind::Note,
            say(QT_TRANSLATE_NOOP("ReportLayout", "Opened %1 by %2")).arg(when(shift.openedAt), shift.openedBy));
    out.amount(shift.floatCounted ? say(QT_TRANSLATE_NOOP("ReportLayout", "Float"))
                                  : say(QT_TRANSLATE_NOOP("ReportLayout", "Float (opened by the first sale)")),
               shift.floatCents);
}

void figures(Rows &out, const Say &say, const ShiftReport &r)
{
    out.add(ReportRow::Kind::Heading, say(QT_TRANSLATE_NOOP("ReportLayout", "Orders")));
    out.add(ReportRow::Kind::Line, say(QT_TRANSLATE_NOOP("ReportLayout", "Orders")), QString::number(r.orders));
    out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Gross")), r.gross);
    out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "VAT")), r.vat);
    out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Discount")), r.discount);
    out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Net")), r.net, ReportRow::Kind::Total);

    out.add(ReportRow::Kind::Heading, say(QT_TRANSLATE_NOOP("ReportLayout", "Pay types")));
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Cash")), r.cash.count + r.cashAndCard.count, r.cashTotal());
    if (r.cashAndCard.count > 0)
        out.add(ReportRow::Kind::Detail, say(QT_TRANSLATE_NOOP("ReportLayout", "of which cash & card")),
                QString::number(r.cashAndCard.count), Cents::text(r.splitCash));
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Card")), r.card.count + r.cashAndCard.count, r.cardTotal());
    if (r.cashAndCard.count > 0)
        out.add(ReportRow::Kind::Detail, say(QT_TRANSLATE_NOOP("ReportLayout", "of which cash & card")),
                QString::number(r.cashAndCard.count), Cents::text(r.splitCard));
    for (const ReportLine &company : r.companies)
        out.line(company.name, company);
    if (r.otherPay.count > 0)
        out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "No pay type")), r.otherPay);

    out.add(ReportRow::Kind::Heading, say(QT_TRANSLATE_NOOP("ReportLayout", "Order types")));
    for (const ReportLine &type : r.orderTypes)
        out.line(word(say, type.name), type);

    out.add(ReportRow::Kind::Heading, say(QT_TRANSLATE_NOOP("ReportLayout", "Orders by state")));
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Placed")), r.placed);
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Sent from the queue")), r.sent);
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Waiting to be sent")), r.waiting);
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Set aside (refused)")), r.setAside);
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Removed")), r.removed);
    if (r.unresolved.count > 0)
        out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "No answer yet (may be at the backend)")), r.unresolved);

    out.add(ReportRow::Kind::Heading, say(QT_TRANSLATE_NOOP("ReportLayout", "Drawer")));
    out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Float")), r.shift.floatCents);
    out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Cash from sales")), r.cashTotal());
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Cash in")), r.cashIn);
    out.line(say(QT_TRANSLATE_NOOP("ReportLayout", "Cash out")), r.cashOut);
    out.add(ReportRow::Kind::Line, say(QT_TRANSLATE_NOOP("ReportLayout", "No sale")), QString::number(r.noSales));
    out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Cash expected in the drawer")), r.expectedCash(),
               ReportRow::Kind::Total);
}

QString headName(const Say &say, const CountHead &head)
{
    switch (head.kind) {
    case CountHead::Kind::Cash:
        return say(QT_TRANSLATE_NOOP("ReportLayout", "Cash"));
    case CountHead::Kind::Card:
        return say(QT_TRANSLATE_NOOP("ReportLayout", "Card"));
    case CountHead::Kind::Company:
        break;
    }
    return head.name;
}

void countRows(Rows &out, const Say &say, const QList<CountHead> &heads, bool showExpected, bool showCounted)
{
    for (const CountHead &head : heads) {
        out.add(ReportRow::Kind::Heading, headName(say, head));
        if (showExpected)
            out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Expected")), head.expected);
        if (showCounted)
            out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Counted")), head.counted);
        if (showExpected && showCounted)
            out.amount(say(QT_TRANSLATE_NOOP("ReportLayout", "Difference")), head.difference(), ReportRow::Kind::Total);
    }
}

} // namespace

QString zName(qint64 number, bool translated)
{
    //: The name of a close (Z report) by its number: "Z 0001".
    return Say(translated)(QT_TRANSLATE_NOOP("ReportLayout", "Z %1")).arg(number, 4, 10, QLatin1Char('0'));
}

QString waitingText(const ReportLine &waiting)
{
    const QString amount = Cents::text(waiting.amount);
    return waiting.count == 1
        ? QCoreApplication::translate("ReportLayout", "1 order waiting to be sent, %1 AED").arg(amount)
        : QCoreApplication::translate("ReportLayout", "%1 orders waiting to be sent, %2 AED")
              .arg(waiting.count)
              .arg(amount);
}

QList<ReportRow> x(const ShiftReport &report, const QDateTime &at, bool translated)
{
    const Say say(translated);
    Rows out;
    out.add(ReportRow::Kind::Title, say(QT_TRANSLATE_NOOP("ReportLayout", "X report")));
    header(out, say, report.shift);
    out.add(ReportRow::Kind::Note, say(QT_TRANSLATE_NOOP("ReportLayout", "As at %1")).arg(when(at)));
    figures(out, say, report);
    return out.rows();
}

QList<ReportRow> count(const QList<CountHead> &heads, bool showExpected, bool showCounted, bool translated)
{
    const Say say(translated);
    Rows out;
    countRows(out, say, heads, showExpected, showCounted);
    return out.rows();
}

QList<ReportRow> z(const ZReport &z, bool copy, const QHash<QString, QString> &stateNow, bool translated)
{
    const Say say(translated);
    const Shift &shift = z.report.shift;
    Rows out;
    out.add(ReportRow::Kind::Title, zName(shift.zNumber, translated));
    if (copy)
        out.add(ReportRow::Kind::Title, say(QT_TRANSLATE_NOOP("ReportLayout", "COPY")));
    header(out, say, shift);
    out.add(ReportRow::Kind::Note,
            say(QT_TRANSLATE_NOOP("ReportLayout", "Closed %1 by %2")).arg(when(shift.closedAt), shift.closedBy));
    figures(out, say, z.report);

    out.add(ReportRow::Kind::Heading, say(QT_TRANSLATE_NOOP("ReportLayout", "Count")));
    countRows(out, say, z.heads(), true, true);
    if (!z.reason.isEmpty())
        out.add(ReportRow::Kind::Note, say(QT_TRANSLATE_NOOP("ReportLayout", "Reason: %1")).arg(z.reason));

    if (!z.waiting.isEmpty()) {
        out.add(ReportRow::Kind::Heading, say(QT_TRANSLATE_NOOP("ReportLayout", "Orders waiting at the close")));
        for (const WaitingOrder &order : z.waiting) {
            const QString now = stateNow.value(order.key, order.state);
            QString label = TillJournal::receiptLabel(shift.till, order.receipt);
            if (copy && now == TillJournal::State::sent)
                label = say(QT_TRANSLATE_NOOP("ReportLayout", "%1, sent since")).arg(label);
            else if (copy && now == TillJournal::State::removed)
                label = say(QT_TRANSLATE_NOOP("ReportLayout", "%1, removed since")).arg(label);
            else if (order.state == TillJournal::State::setAside)
                label = say(QT_TRANSLATE_NOOP("ReportLayout", "%1, set aside")).arg(label);
            out.add(ReportRow::Kind::Detail, label, {}, Cents::text(order.total));
        }
    }
    return out.rows();
}

} // namespace ReportLayout
