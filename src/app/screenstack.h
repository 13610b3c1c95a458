// The stack of screens and its four transitions: open on top (push),
// replace, clear and show, close. The QML StackView mirrors it through the
// signals; tests drive and read it directly.
#pragma once
#include "screen.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class ScreenStack : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by MyApp")
    Q_PROPERTY(int depth READ depth NOTIFY changed)
    Q_PROPERTY(Screen *top READ top NOTIFY changed)

public:
    explicit ScreenStack(QObject *parent = nullptr);
    ~ScreenStack() override;

    // Open on top: the back action returns to the screen below.
    void push(Screen *screen);
    // Replace: the current screen goes, the new one takes its place.
    void replace(Screen *screen);
    // Clear and show: the new screen is shown and every other screen is
    // removed, so the back action leaves nothing to return to.
    void clearAndShow(Screen *screen);
    // Close: the top-most screen is removed.
    Q_INVOKABLE void close();
    // The system back action: offered to the top screen first; closes it
    // unless it dealt with the action or it is the last screen.
    Q_INVOKABLE void back();

    [[nodiscard]] int depth() const { return int(m_screens.size()); }
    [[nodiscard]] Screen *top() const { return m_screens.isEmpty() ? nullptr : m_screens.constLast(); }
    [[nodiscard]] const QList<Screen *> &screens() const { return m_screens; }
    Q_INVOKABLE QVariantList screenList() const;
    template<typename T>
    [[nodiscard]] T *topAs() const
    {
        return qobject_cast<T *>(top());
    }

signals:
    void pushed(Screen *screen);
    void replaced(Screen *screen);
    void cleared(Screen *screen);
    void popped();
    void changed();

private:
    void adopt(Screen *screen);
    // A screen taken off the stack: deleted once no view shows it.
    void retire(Screen *gone);

    QList<Screen *> m_screens;
};
