// The login form: user name, password (hidden until "Show Password"), and
// "Login", replaced by a spinner while the login runs.
#pragma once
#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class MyApp;

class Tablet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by LoginPage")
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool hide READ hide NOTIFY hideChanged)
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)

public:
    Tablet(MyApp &app, QObject *parent);

    [[nodiscard]] QString username() const { return m_username; }
    void setUsername(const QString &username);
    [[nodiscard]] QString password() const { return m_password; }
    void setPassword(const QString &password);
    [[nodiscard]] bool hide() const { return m_hide; }
    [[nodiscard]] bool idle() const { return m_idle; }

    // "Show Password" / "Hide Password".
    Q_INVOKABLE void toggleHide();
    // "Login": busy while the login runs; on success the selling screen
    // replaces the whole stack.
    Q_INVOKABLE void login();
    QCoro::Task<> doLogin();

signals:
    void usernameChanged();
    void passwordChanged();
    void hideChanged();
    void idleChanged();

private:
    void setIdle(bool idle);

    MyApp &m_app;
    QString m_username;
    QString m_password;
    bool m_hide = true;
    bool m_idle = true;
};
