// Where the till's window opens and how it fills its screen. It takes the
// screen the installation names (by name, or by number counting from 1 in
// the system's order; the primary screen otherwise) and fills its available
// area (the screen less panels and docks): maximised where a window manager
// runs, and set to that area where none does, as on kiosk tills. Full screen
// it covers the whole screen with no frame. Beside the customer display's
// own window (the demo's) it leaves that window the right of the screen.
// When its screen goes away the window fills the one it is moved to.
#pragma once
#include <QObject>
#include <QRect>
#include <QString>

class QQuickWindow;
class QScreen;

class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    struct Choice
    {
        QString screen;          // a name or a number; empty: the primary screen
        bool fullScreen = false; // the whole screen, no frame
        // The customer display in a window of its own beside the till's:
        // the till leaves it the right of its screen (ownDisplayArea).
        bool besideDisplay = false;
    };

    // The screen a setting names: the screen of that name, else the screen
    // of that number (1 is the first); nullptr when there is none.
    [[nodiscard]] static QScreen *screenNamed(const QString &nameOrNumber);

    // Where the customer display's own window goes on a screen's available
    // area: its right third (320 to 640 px wide), the whole height.
    [[nodiscard]] static QRect ownDisplayArea(const QRect &available);

    // Places the window and shows it; it stays placed on the screen it is
    // moved to. Call before the window is first shown (right after it is
    // loaded), so it never shows elsewhere first.
    static void show(QQuickWindow *window, const Choice &choice);

private:
    WindowPlacement(QQuickWindow *window, const Choice &choice);
    void fill(QScreen *screen);

    QQuickWindow *m_window;
    Choice m_choice;
};
