// The toasts waiting to be seen, shown one at a time for a fixed time each.
// A toast is only taken from the queue while a view that draws it is
// attached, so a message raised before the window's shell exists (at
// start-up) waits for it instead of being lost.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class ToastQueue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by MyToast")
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(bool styled READ styled NOTIFY currentChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)

public:
    static constexpr int kDisplayMs = 2500;

    explicit ToastQueue(int displayMs = kDisplayMs, QObject *parent = nullptr);

    void enqueue(const QString &message, bool styled);
    // Drops every waiting toast and the one on screen.
    void clear();

    // A view that draws the current toast reports its lifetime.
    Q_INVOKABLE void attachView();
    Q_INVOKABLE void detachView();

    [[nodiscard]] QString message() const { return m_current.message; }
    [[nodiscard]] bool styled() const { return m_current.styled; }
    [[nodiscard]] bool showing() const { return m_showing; }
    [[nodiscard]] int waiting() const { return int(m_waiting.size()); }

signals:
    void currentChanged();

private:
    struct Toast
    {
        QString message;
        bool styled = true;
        bool operator==(const Toast &) const = default;
    };

    void showNext();

    QList<Toast> m_waiting;
    Toast m_current;
    bool m_showing = false;
    int m_views = 0;
    QTimer m_timer;
};
