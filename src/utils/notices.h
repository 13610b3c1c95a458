// The domain's one channel to the cashier: a message and its kind. Model,
// database and network code post here and know nothing of how it is shown;
// the shell's toast (MyToast) listens and shows it. Safe to post from any
// thread: listeners on another thread get the notice queued.
//
// Nothing posted is lost: a notice posted while nobody listens yet (at
// start-up, before the shell and its toast exist) waits, and the first
// listener gets every waiting notice, in the order they were posted,
// before any later one.
#pragma once
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class Notices : public QObject
{
    Q_OBJECT

public:
    // Styled: white text on the secondary colour; Plain: white on black.
    enum class Kind { Styled, Plain };
    Q_ENUM(Kind)

    static Notices *instance();

    static void post(const QString &message, Kind kind = Kind::Styled);
    static void plain(const QString &message) { post(message, Kind::Plain); }

signals:
    void posted(const QString &message, Notices::Kind kind);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    Notices() = default;
    // Hands the waiting notices to the listeners, oldest first.
    void deliverWaiting();

    struct Waiting
    {
        QString message;
        Kind kind = Kind::Styled;
    };
    QMutex m_mutex;
    bool m_listened = false;
    QList<Waiting> m_waiting;
};
