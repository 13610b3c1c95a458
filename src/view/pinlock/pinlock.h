// The PIN lock for a returning cashier: greeted by name, unlocks with the
// password of the last login (checked against the stored verifier), or logs
// out. After five wrong passwords each try waits, longer every time
// (PinAttempts); the screen says how long and takes no try meanwhile.
#pragma once
#include "app/screen.h"
#include "model/access/pinattempts.h"

#include <QCoro/QCoroTask>
#include <QTimer>

class PinLock : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY nameChanged)
    Q_PROPERTY(bool invalid READ invalid NOTIFY invalidChanged)
    Q_PROPERTY(QString entered READ entered WRITE setEntered NOTIFY enteredChanged)
    // "" when a try may be made; otherwise how long until the next one.
    Q_PROPERTY(QString waitText READ waitText NOTIFY waitChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitChanged)

public:
    explicit PinLock(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/pinlock/PinLockView.qml")); }
    void start() override;

    [[nodiscard]] QString name() const { return m_name; }
    // "Hey " + name + ",".
    [[nodiscard]] QString greeting() const;
    [[nodiscard]] bool invalid() const { return m_invalid; }
    [[nodiscard]] QString entered() const { return m_entered; }
    void setEntered(const QString &text);
    [[nodiscard]] QString waitText() const;
    [[nodiscard]] bool waiting() const { return m_waitSeconds > 0; }
    // "Too many wrong passwords. Try again in …" for a wait of 'seconds'.
    [[nodiscard]] static QString waitTextFor(qint64 seconds);

    // Size of the instruction text: 24 in landscape, 18 in portrait.
    Q_INVOKABLE static int instructionFontSize(qreal width, qreal height);
    // Width of the card: 70 % of the window's.
    Q_INVOKABLE static qreal cardWidth(qreal windowWidth);

    Q_INVOKABLE void login();
    Q_INVOKABLE void logout();

    QCoro::Task<> getName();
    QCoro::Task<> doLogin();
    QCoro::Task<> doLogout();

signals:
    void nameChanged();
    void invalidChanged();
    void enteredChanged();
    void waitChanged();

private:
    void setInvalid(bool invalid);
    QCoro::Task<> loadAttempts();
    // Reads the wait left from the clock; ticks each second while there is one.
    void updateWait();

    QString m_name;
    bool m_invalid = false;
    QString m_entered;
    PinAttempts m_attempts;
    bool m_attemptsLoaded = false;
    bool m_checking = false;
    qint64 m_waitSeconds = 0;
    QTimer m_tick;
};
