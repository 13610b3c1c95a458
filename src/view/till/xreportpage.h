// "X Report": the open shift's figures as they stand, read from the moment
// the screen is made (beside the making of its view) and again at every
// change of the till while shown; "Print" prints them (receipt printer, or
// the print dialog). It changes nothing. "Closed Shifts" lists the Zs.
#pragma once
#include "reportrowmodel.h"
#include "app/screen.h"
#include "model/till/shiftreport.h"

#include <QCoro/QCoroTask>
#include <optional>

class XReportPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(ReportRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool noShift READ noShift NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)

public:
    explicit XReportPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/till/XReportPageView.qml")); }

    [[nodiscard]] ReportRowModel *rows() const { return m_rows; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] bool noShift() const { return m_loaded && !m_report; }
    // "3 orders waiting to be sent, 118.50 AED"; empty when none waits.
    [[nodiscard]] QString waitingText() const;

    QCoro::Task<> load();
    Q_INVOKABLE void print();
    Q_INVOKABLE void openClosedShifts();

signals:
    void changed();

private:
    ReportRowModel *m_rows;
    std::optional<ShiftReport> m_report;
    bool m_loaded = false;
    quint64 m_generation = 0;
};
