// The domain's one channel to the cashier: a message and its kind. Model,
// database and network code post here and know nothing of how it is shown;
// the shell's toast (MyToast) listens and shows it. Safe to post from any
// thread: listeners on another thread get the notice queued.
#pragma once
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

private:
    Notices() = default;
};
