// Base of every screen: a C++ object that owns the screen's state and is
// shown by its QML view (view()). Screens live on the ScreenStack.
#pragma once
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class MyApp;
class ScreenStack;

class Screen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created in C++")
    Q_PROPERTY(QUrl view READ view CONSTANT)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(bool onTop READ isOnTop NOTIFY onTopChanged)

public:
    explicit Screen(MyApp &app, QString routeName = {});

    // The QML view of this screen.
    [[nodiscard]] virtual QUrl view() const = 0;
    [[nodiscard]] QString routeName() const { return m_routeName; }
    [[nodiscard]] MyApp &app() const { return m_app; }
    [[nodiscard]] ScreenStack &stack() const;

    // Called once, on the next turn of the event loop after the screen was
    // first inserted into the stack.
    virtual void start() {}
    // The system back action (back button, gesture, Escape). Answers true
    // when the screen dealt with it; otherwise the stack closes the screen.
    virtual bool back() { return false; }
    // The back arrow of a title bar: the system back action.
    Q_INVOKABLE virtual void goBack();
    // Whether a screen lies below this one (the title bar then shows its
    // back arrow).
    [[nodiscard]] bool canGoBack() const;
    // Whether this is the screen the cashier sees: the top of the stack.
    // The view's keyboard shortcuts are enabled only then, so a screen
    // lying underneath never reacts to them.
    [[nodiscard]] bool isOnTop() const;

    // The QML view reports its lifetime so the screen outlives it.
    Q_INVOKABLE void attachView() { ++m_views; }
    Q_INVOKABLE void detachView();
    [[nodiscard]] bool hasView() const { return m_views > 0; }
    void retire();

    // Resource URL of a QML file of this module ("view/pos/POSPageView.qml").
    [[nodiscard]] static QUrl qml(const QString &path);

signals:
    void canGoBackChanged();
    void onTopChanged();

private:
    MyApp &m_app;
    QString m_routeName;
    int m_views = 0;
    bool m_retired = false;
    bool m_onTop = false;
};
