// "Close Shift": the cashier counts the drawer (as a total, or by note and
// coin), the card terminal's total and what each delivery company owes;
// "Count" shows expected, counted and the difference per pay type (with
// blindClose the expected figures only then). "Close Shift" asks, in this
// order: whether to close while orders wait, the reason when a difference
// is above closeVariance, the cashier's password; then the close makes the
// till's next Z, which is shown and printed. A wrong password says so and
// closes nothing. "Print" prints the X before the close and the Z (a copy)
// after it.
#pragma once
#include "countfieldmodel.h"
#include "reportrowmodel.h"
#include "app/screen.h"
#include "model/access/pinattempts.h"
#include "model/till/zreport.h"

#include <QCoro/QCoroTask>
#include <optional>

class CloseShiftPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool noShift READ noShift NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool closed READ closed NOTIFY changed)
    Q_PROPERTY(bool counted READ counted NOTIFY changed)
    Q_PROPERTY(QString cashText READ cashText WRITE setCashText NOTIFY changed)
    Q_PROPERTY(QString cardText READ cardText WRITE setCardText NOTIFY changed)
    Q_PROPERTY(CountFieldModel *denominations READ denominations CONSTANT)
    Q_PROPERTY(CountFieldModel *companies READ companies CONSTANT)
    Q_PROPERTY(ReportRowModel *countRows READ countRows CONSTANT)
    Q_PROPERTY(ReportRowModel *zRows READ zRows CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool needsReason READ needsReason NOTIFY changed)
    Q_PROPERTY(QString reasonText READ reasonText WRITE setReasonText NOTIFY changed)
    Q_PROPERTY(bool askingWaiting READ askingWaiting NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)
    Q_PROPERTY(bool askingPassword READ askingPassword NOTIFY changed)
    Q_PROPERTY(QString passwordText READ passwordText WRITE setPasswordText NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)

public:
    explicit CloseShiftPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/till/CloseShiftPageView.qml")); }
    void start() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] bool noShift() const { return m_loaded && !m_report && !m_z; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool closed() const { return m_z.has_value(); }
    [[nodiscard]] bool counted() const { return m_count.has_value(); }
    [[nodiscard]] QString cashText() const { return m_cashText; }
    void setCashText(const QString &text) { setText(m_cashText, text); }
    [[nodiscard]] QString cardText() const { return m_cardText; }
    void setCardText(const QString &text) { setText(m_cardText, text); }
    [[nodiscard]] CountFieldModel *denominations() const { return m_denominations; }
    [[nodiscard]] CountFieldModel *companies() const { return m_companies; }
    [[nodiscard]] ReportRowModel *countRows() const { return m_countRows; }
    [[nodiscard]] ReportRowModel *zRows() const { return m_zRows; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool needsReason() const { return m_needsReason; }
    [[nodiscard]] QString reasonText() const { return m_reasonText; }
    void setReasonText(const QString &text) { setText(m_reasonText, text); }
    [[nodiscard]] bool askingWaiting() const { return m_askingWaiting; }
    // What waits, one line each: queued, set aside, without an answer.
    [[nodiscard]] QString waitingText() const;
    [[nodiscard]] bool askingPassword() const { return m_askingPassword; }
    [[nodiscard]] QString passwordText() const { return m_passwordText; }
    void setPasswordText(const QString &text) { setText(m_passwordText, text); }
    [[nodiscard]] QString passwordError() const { return m_passwordError; }
    [[nodiscard]] const std::optional<ZReport> &z() const { return m_z; }

    // "Count", "Close Shift", "Print"; the answers of the two questions.
    Q_INVOKABLE void count();
    Q_INVOKABLE void closeShift();
    Q_INVOKABLE void print();
    Q_INVOKABLE void confirmWaiting();
    Q_INVOKABLE void cancelWaiting();
    Q_INVOKABLE void confirmPassword();
    Q_INVOKABLE void cancelPassword();
    Q_INVOKABLE void openClosedShifts();

    // Awaitable forms.
    QCoro::Task<> load();
    QCoro::Task<bool> doCount();
    QCoro::Task<> doClose();
    QCoro::Task<> doConfirmPassword();

signals:
    void changed();

private:
    void setText(QString &field, const QString &text);
    // The typed count, or the refusal's text.
    [[nodiscard]] DrawerCount typedCount() const;
    void showCount();
    void showCompanies();
    [[nodiscard]] bool ordersWait() const;
    QCoro::Task<> run(QCoro::Task<> step);
    QCoro::Task<> countOnly();
    void askReasonOrPassword();

    std::optional<ShiftReport> m_report;
    std::optional<DrawerCount> m_count;
    std::optional<ZReport> m_z;
    CountFieldModel *m_denominations;
    CountFieldModel *m_companies;
    ReportRowModel *m_countRows;
    ReportRowModel *m_zRows;
    QString m_cashText;
    QString m_cardText;
    QString m_reasonText;
    QString m_passwordText;
    QString m_errorText;
    QString m_passwordError;
    PinAttempts m_attempts;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_needsReason = false;
    bool m_askingWaiting = false;
    bool m_waitingConfirmed = false;
    bool m_askingPassword = false;
};
