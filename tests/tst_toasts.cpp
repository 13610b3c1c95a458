// Toasts: the queue that holds them until a view can show them and then
// shows one at a time, and the start-up message on the client's own window,
// raised before its shell has loaded.
#include "shellfixture.h"
#include "testenv.h"

#include "app/mytoast.h"
#include "app/toastqueue.h"
#include "utils/clock.h"
#include "view/login/loginpage.h"

#include <QQuickStyle>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <memory>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

constexpr int kDisplayMs = 800; // long enough for the checks between its steps

// What the queue put on screen, one entry per change.
struct Shown
{
    explicit Shown(ToastQueue &queue)
        : queue(queue)
    {
        QObject::connect(&queue, &ToastQueue::currentChanged, [this] {
            if (this->queue.showing())
                messages << this->queue.message();
        });
    }
    ToastQueue &queue;
    QStringList messages;
};

} // namespace

class TestToasts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void cleanup() { Clock::setForTesting({}); }

    // Messages raised with no view wait, then come one at a time in order;
    // a message repeated at once is shown once.
    void queueWaitsForAViewAndKeepsOrder_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("raised");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one") << QStringList{"POS session is closed"} << QStringList{"POS session is closed"};
        QTest::newRow("two in order") << QStringList{"Please check internet connection", "POS session is closed"}
                                      << QStringList{"Please check internet connection", "POS session is closed"};
        QTest::newRow("repeat collapses") << QStringList{"Invalid credentials", "Invalid credentials", "Something went wrong"}
                                          << QStringList{"Invalid credentials", "Something went wrong"};
        QTest::newRow("repeat apart stays") << QStringList{"A", "B", "A"} << QStringList{"A", "B", "A"};
        // clang-format on
    }
    void queueWaitsForAViewAndKeepsOrder()
    {
        QFETCH(QStringList, raised);
        QFETCH(QStringList, shown);
        ToastQueue queue(kDisplayMs);
        Shown seen(queue);
        for (const QString &message : raised)
            queue.enqueue(message, true);
        QTest::qWait(50);
        QVERIFY(!queue.showing());
        QVERIFY(seen.messages.isEmpty());

        queue.attachView();
        QCOMPARE(seen.messages.value(0), shown.first());
        QTRY_COMPARE_WITH_TIMEOUT(seen.messages, shown, kDisplayMs * int(shown.size()) + 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!queue.showing(), kDisplayMs + 2000);
    }

    // The message on screen raised again stays on screen for longer rather
    // than being queued behind itself; a view that goes stops the queue.
    void repeatOnScreenAndViewGone()
    {
        ToastQueue queue(kDisplayMs);
        Shown seen(queue);
        queue.attachView();
        queue.enqueue(QStringLiteral("Please Check Internet Connection"), false);
        QVERIFY(queue.showing());
        QVERIFY(!queue.styled());
        QTest::qWait(kDisplayMs / 2);
        queue.enqueue(QStringLiteral("Please Check Internet Connection"), false);
        QTest::qWait(kDisplayMs * 3 / 4);
        QVERIFY(queue.showing());
        QCOMPARE(seen.messages.size(), 1);

        queue.detachView();
        queue.enqueue(QStringLiteral("Later"), true);
        QTRY_VERIFY_WITH_TIMEOUT(!queue.showing(), kDisplayMs + 2000);
        QCOMPARE(queue.waiting(), 1);
    }

    // A message raised on another thread is queued on the user-interface
    // thread, where the queue's timer lives.
    void raisedOnAnotherThread()
    {
        TestEnv env;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("another thread")));
        MyToast::instance()->queue()->attachView();
        std::unique_ptr<QThread> worker(QThread::create([] { MyToast::show(QStringLiteral("From a worker")); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(env.toasts(), QStringList{"From a worker"});
        QVERIFY(MyToast::instance()->queue()->showing());
        QCOMPARE(MyToast::instance()->queue()->message(), QStringLiteral("From a worker"));
        MyToast::instance()->queue()->detachView();
    }

    // Offline with an outlet stored and the stored hours excluding now: the
    // start raises "POS session is closed" before the window's shell has
    // loaded; the shell shows it once it is there.
    void startupToastReachesTheShell()
    {
        TestEnv env;
        env.storeCompany();
        env.store(QStringLiteral("opentime"), QStringLiteral("09:00:00"));
        env.store(QStringLiteral("closetime"), QStringLiteral("23:00:00"));
        Clock::setForTesting([] { return QDateTime(QDate(2024, 5, 10), QTime(3, 0)); });
        env.setOnline(false);
        MyApp app;
        app.restart();
        QTRY_VERIFY(app.stack().topAs<LoginPage>());
        QTRY_COMPARE(env.toasts(), QStringList{"POS session is closed"});

        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        QQuickItem *toast = nullptr;
        QTRY_VERIFY((toast = w.named(QStringLiteral("toastText"))));
        QTRY_COMPARE(Shell::rendered(toast), QStringLiteral("POS session is closed"));
        QQuickItem *bubble = w.named(QStringLiteral("toast"));
        QVERIFY(bubble);
        QTRY_COMPARE(bubble->opacity(), 1.0);
        const QRectF onScreen = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height()));
        QVERIFY(QRectF(0, 0, w.window->width(), w.window->height()).contains(onScreen));
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }
};

QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
