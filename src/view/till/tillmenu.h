// The till's entries of the selling screen's menu and of the app menu:
// "Open Shift", "Cash In", "Cash Out", "X Report" and "Close Shift", each
// opening its screen on top; and the open shift as the selling screen's
// title bar shows it ("Shift 3 since 09:02, cashier1"). Owned by the menu's
// screen; 'closeMenu' closes the menu that offered the entry.
#pragma once
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class MyApp;
struct Shift;

class TillMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a menu's screen")
    Q_PROPERTY(QString shiftText READ shiftText NOTIFY shiftChanged)
    Q_PROPERTY(bool shiftOpen READ shiftOpen NOTIFY shiftChanged)
    // The entries' texts, in menu order; choose(i) runs the i-th.
    Q_PROPERTY(QStringList labels READ labels CONSTANT)

public:
    TillMenu(MyApp &app, std::function<void()> closeMenu, QObject *parent);

    // Read on first use (only the selling screen's title bar shows it), then
    // again at every change of the till.
    [[nodiscard]] QString shiftText();
    [[nodiscard]] bool shiftOpen();

    [[nodiscard]] static QStringList labels();
    Q_INVOKABLE void choose(int entry);

    Q_INVOKABLE void openShift();
    Q_INVOKABLE void cashIn();
    Q_INVOKABLE void cashOut();
    Q_INVOKABLE void xReport();
    Q_INVOKABLE void closeShift();

    // "Shift 3 since 09:02, cashier1"; "No shift open".
    [[nodiscard]] static QString describe(const Shift *shift);

signals:
    void shiftChanged();

private:
    void show(class Screen *screen);
    void watch();
    void readShift();
    QCoro::Task<> doReadShift(quint64 generation);

    MyApp &m_app;
    std::function<void()> m_closeMenu;
    QString m_shiftText;
    bool m_shiftOpen = false;
    quint64 m_generation = 0;
    bool m_watching = false;
};
