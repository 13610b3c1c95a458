// The customer display's window. On the screen the installation names, full
// screen with no frame; or, named "window", a window of its own beside the
// till's (to try the display with one screen, as the demo does). It never
// takes the focus or input: it tells the window system so, has nothing to
// press, and should a platform give it the focus anyway it hands it back to
// the till's window. When its screen is unplugged the window goes (Qt would
// move it over the till) and the till sells on; when a screen of that name
// or number comes back, the window opens there again, showing the sale as
// it stands (the display's state outlives its window).
#pragma once
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QString>

class CustomerDisplay;
class MyApp;
class QQmlEngine;
class QQuickWindow;

class CustomerDisplayWindow : public QObject
{
    Q_OBJECT

public:
    // The setting's value that opens the display in a window of its own.
    static inline const QString kOwnWindow = QStringLiteral("window");

    // 'screen': the customerDisplay setting; 'language': its language
    // (empty: the till's). 'till': the cashier's window, which keeps the focus.
    CustomerDisplayWindow(QQmlEngine &engine, MyApp &app, QQuickWindow *till, const QString &screen,
                          const QString &language, QObject *parent = nullptr);
    ~CustomerDisplayWindow() override;

    [[nodiscard]] CustomerDisplay *display() const { return m_display; }
    // The window while it shows; nullptr while its screen is away.
    [[nodiscard]] QQuickWindow *window() const { return m_window; }

signals:
    void windowChanged();

private:
    [[nodiscard]] QScreen *target() const;
    enum Why { Unplugged, Ending };
    void open();
    void close(Why why);

    QQmlEngine &m_engine;
    QPointer<QQuickWindow> m_till;
    QString m_screen;
    CustomerDisplay *m_display;
    QPointer<QQuickWindow> m_window;
    QPointer<QScreen> m_shownOn;
};
