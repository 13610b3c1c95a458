// The screen stack and its four transitions, the back action, the lifetime
// of removed screens, the application root's restart and named screens, and
// the start screen's one-time decision.
#include "testenv.h"

#include "app/myapp.h"
#include "app/screenstack.h"
#include "app/splashscreen.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TestScreen : public Screen
{
    Q_OBJECT

public:
    explicit TestScreen(MyApp &app, bool handlesBack = false)
        : Screen(app)
        , m_handlesBack(handlesBack)
    {
    }
    [[nodiscard]] QUrl view() const override { return qml(u"test/TestView.qml"_s); }
    void start() override { ++starts; }
    bool back() override
    {
        ++backs;
        return m_handlesBack;
    }

    int starts = 0;
    int backs = 0;

private:
    bool m_handlesBack;
};

// Runs the deletions that deleteLater() scheduled.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets queued calls (a screen's start()) run.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    flushDeletes();
}

} // namespace

class TestScreenStack : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // A stored address, no outlet and no connection: the start screen's
        // decision keeps the start screen, so these tests see only the stack.
        m_env->store(QStringLiteral("url"), m_env->backend().hostPort());
        m_env->setOnline(false);
        m_app = std::make_unique<MyApp>();
    }
    void cleanup()
    {
        m_app.reset();
        flushDeletes();
        m_env.reset();
    }

    // Each transition from stacks of 0, 1 and 3 screens: depth, top, the
    // signals, which screens are deleted and that the new one starts once.
    void transitions_data()
    {
        QTest::addColumn<QString>("transition");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("removed");
        for (int initial : {0, 1, 3}) {
            QTest::addRow("push onto %d", initial) << u"push"_s << initial << initial + 1 << 0;
            QTest::addRow("replace on %d", initial) << u"replace"_s << initial << qMax(initial, 1) << qMin(initial, 1);
            QTest::addRow("clear and show on %d", initial) << u"clearAndShow"_s << initial << 1 << initial;
            QTest::addRow("close on %d", initial) << u"close"_s << initial << qMax(initial - 1, 0) << qMin(initial, 1);
        }
    }
    void transitions()
    {
        QFETCH(QString, transition);
        QFETCH(int, initial);
        QFETCH(int, depth);
        QFETCH(int, removed);
        ScreenStack &stack = m_app->stack();
        QList<QPointer<TestScreen>> before;
        for (int i = 0; i < initial; ++i) {
            auto *screen = new TestScreen(*m_app);
            stack.push(screen);
            before.append(screen);
        }
        settle();

        QSignalSpy changed(&stack, &ScreenStack::changed);
        QSignalSpy pushed(&stack, &ScreenStack::pushed);
        QSignalSpy replaced(&stack, &ScreenStack::replaced);
        QSignalSpy cleared(&stack, &ScreenStack::cleared);
        QSignalSpy popped(&stack, &ScreenStack::popped);
        QPointer<TestScreen> shown = transition == u"close" ? nullptr : new TestScreen(*m_app);
        if (transition == u"push")
            stack.push(shown);
        else if (transition == u"replace")
            stack.replace(shown);
        else if (transition == u"clearAndShow")
            stack.clearAndShow(shown);
        else
            stack.close();
        settle();

        QCOMPARE(stack.depth(), depth);
        const bool nothingToClose = transition == u"close" && initial == 0;
        QCOMPARE(changed.count(), nothingToClose ? 0 : 1);
        QCOMPARE(pushed.count(), transition == u"push" ? 1 : 0);
        QCOMPARE(replaced.count(), transition == u"replace" ? 1 : 0);
        QCOMPARE(cleared.count(), transition == u"clearAndShow" ? 1 : 0);
        QCOMPARE(popped.count(), transition == u"close" && !nothingToClose ? 1 : 0);
        if (shown) {
            QCOMPARE(stack.top(), shown.data());
            QCOMPARE(shown->starts, 1);
            QSignalSpy &spy = transition == u"push" ? pushed : transition == u"replace" ? replaced : cleared;
            QCOMPARE(spy.at(0).at(0).value<Screen *>(), shown.data());
        } else {
            QCOMPARE(stack.top(), depth > 0 ? before[depth - 1].data() : nullptr);
        }

        // The top 'removed' screens of the old stack are gone, the others live
        // on unchanged and were not started again.
        for (int i = 0; i < initial; ++i) {
            const bool gone = i >= initial - removed;
            QCOMPARE(before[i].isNull(), gone);
            if (!gone) {
                QCOMPARE(before[i]->starts, 1);
                QCOMPARE(stack.screens().at(i), before[i].data());
            }
        }
    }

    // Clear and show always leaves exactly the new screen, however often.
    void clearAndShowLeavesOne()
    {
        ScreenStack &stack = m_app->stack();
        for (int round = 0; round < 5; ++round) {
            for (int i = 0; i < round; ++i)
                stack.push(new TestScreen(*m_app));
            auto *screen = new TestScreen(*m_app);
            stack.clearAndShow(screen);
            settle();
            QCOMPARE(stack.depth(), 1);
            QCOMPARE(stack.screens(), (QList<Screen *>{screen}));
        }
    }

    void back_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<bool>("handles");
        QTest::addColumn<int>("depth");
        QTest::newRow("last screen stays") << 1 << false << 1;
        QTest::newRow("closes the top") << 2 << false << 1;
        QTest::newRow("screen that deals with it stays") << 2 << true << 2;
        QTest::newRow("last screen that deals with it") << 1 << true << 1;
        QTest::newRow("empty stack") << 0 << false << 0;
    }
    void back()
    {
        QFETCH(int, initial);
        QFETCH(bool, handles);
        QFETCH(int, depth);
        ScreenStack &stack = m_app->stack();
        QPointer<TestScreen> top;
        for (int i = 0; i < initial; ++i) {
            top = new TestScreen(*m_app, handles);
            stack.push(top);
        }
        settle();
        stack.back();
        if (top)
            QCOMPARE(top->backs, 1); // offered to the top screen first
        settle();
        QCOMPARE(stack.depth(), depth);
        if (initial > 0)
            QCOMPARE(top.isNull(), depth < initial);
    }

    // A removed screen whose view still exists lives until the view lets go.
    void viewKeepsScreenAlive()
    {
        ScreenStack &stack = m_app->stack();
        QPointer<TestScreen> viewed = new TestScreen(*m_app);
        QPointer<TestScreen> plain = new TestScreen(*m_app);
        stack.push(viewed);
        stack.push(plain);
        viewed->attachView();
        viewed->attachView();
        plain->attachView();
        plain->detachView();
        QVERIFY(!plain.isNull());

        stack.clearAndShow(new TestScreen(*m_app));
        settle();
        QVERIFY(plain.isNull());
        QVERIFY(!viewed.isNull());
        viewed->detachView();
        settle();
        QVERIFY(!viewed.isNull());
        viewed->detachView();
        settle();
        QVERIFY(viewed.isNull());
    }

    // A removed screen whose deletion is still pending (its view, or the
    // event loop, has not let go) goes with the application root: nothing
    // of it outlives the parts of the root it uses.
    void removedScreenGoesWithTheRoot_data()
    {
        QTest::addColumn<bool>("viewed");
        QTest::newRow("deletion waits for the event loop") << false;
        QTest::newRow("deletion waits for the view") << true;
    }
    void removedScreenGoesWithTheRoot()
    {
        QFETCH(bool, viewed);
        QPointer<TestScreen> removed = new TestScreen(*m_app);
        m_app->stack().push(new TestScreen(*m_app));
        m_app->stack().push(removed);
        if (viewed)
            removed->attachView();
        m_app->stack().close();
        QVERIFY(!removed.isNull());
        m_app.reset();
        QVERIFY(removed.isNull());
    }

    // A screen on the stack is not deleted when its view goes away.
    void detachedViewOfShownScreen()
    {
        QPointer<TestScreen> screen = new TestScreen(*m_app);
        m_app->stack().push(screen);
        screen->attachView();
        screen->detachView();
        settle();
        QVERIFY(!screen.isNull());
        QCOMPARE(m_app->stack().top(), screen.data());
    }

    // Restart (after every logout) leaves only a fresh start screen.
    void restartLeavesOnlySplash()
    {
        ScreenStack &stack = m_app->stack();
        m_app->restart();
        settle();
        QPointer<Screen> firstSplash = stack.top();
        QVERIFY(qobject_cast<SplashScreen *>(firstSplash));
        QPointer<TestScreen> a = new TestScreen(*m_app);
        QPointer<TestScreen> b = new TestScreen(*m_app);
        stack.clearAndShow(a);
        stack.push(b);
        settle();
        QVERIFY(firstSplash.isNull());

        m_app->restart();
        settle();
        QCOMPARE(stack.depth(), 1);
        auto *splash = qobject_cast<SplashScreen *>(stack.top());
        QVERIFY(splash);
        QCOMPARE(splash->routeName(), u"/"_s);
        QVERIFY(a.isNull());
        QVERIFY(b.isNull());
        // The back action leaves the start screen where it is.
        stack.back();
        settle();
        QCOMPARE(stack.top(), splash);
    }

    void createNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::newRow("/login") << u"/login"_s << u"LoginPage"_s;
        QTest::newRow("/pos") << u"/pos"_s << u"POSPage"_s;
        QTest::newRow("/outlet") << u"/outlet"_s << u"OutletPage"_s;
        QTest::newRow("/key") << u"/key"_s << u"ApiPage"_s;
        QTest::newRow("start screen name") << u"/"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("without slash") << u"login"_s << QString();
        QTest::newRow("other case") << u"/Login"_s << QString();
        QTest::newRow("trailing slash") << u"/pos/"_s << QString();
        QTest::newRow("unknown") << u"/orders"_s << QString();
    }
    void createNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        std::unique_ptr<Screen> screen(m_app->createNamed(name));
        if (className.isEmpty()) {
            QVERIFY(!screen);
            return;
        }
        QVERIFY(screen);
        QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), className);
        QVERIFY(screen->view().isValid());
    }

    // The decision starts on the first turn after the splash is shown, once.
    void splashStartsDecisionOnce()
    {
        m_app->restart();
        auto *splash = qobject_cast<SplashScreen *>(m_app->stack().top());
        QVERIFY(splash);
        QSignalSpy started(splash, &SplashScreen::decisionStarted);
        QCOMPARE(started.count(), 0);
        settle();
        QCOMPARE(started.count(), 1);
        splash->start();
        splash->start();
        m_app->setFirstFrameShown();
        settle();
        QCOMPARE(started.count(), 1);

        // A fresh start screen after a restart decides again, once.
        m_app->restart();
        auto *fresh = qobject_cast<SplashScreen *>(m_app->stack().top());
        QVERIFY(fresh && fresh != splash);
        QSignalSpy freshStarted(fresh, &SplashScreen::decisionStarted);
        settle();
        QCOMPARE(freshStarted.count(), 1);
    }

    // With a deferred start the decision waits for the first frame.
    void deferredStartWaitsForFirstFrame()
    {
        m_app.reset();
        flushDeletes();
        m_app = std::make_unique<MyApp>(/*deferStart=*/true);
        QVERIFY(!m_app->isStartReleased());
        m_app->restart();
        auto *splash = qobject_cast<SplashScreen *>(m_app->stack().top());
        QSignalSpy started(splash, &SplashScreen::decisionStarted);
        settle();
        splash->start(); // started twice before the release: still one decision
        QTest::qWait(20);
        QCOMPARE(started.count(), 0);

        QSignalSpy released(m_app.get(), &MyApp::startReleased);
        m_app->setFirstFrameShown();
        m_app->setFirstFrameShown();
        settle();
        QCOMPARE(released.count(), 1);
        QCOMPARE(started.count(), 1);

        // Once released, later start screens decide right away.
        m_app->restart();
        auto *fresh = qobject_cast<SplashScreen *>(m_app->stack().top());
        QSignalSpy freshStarted(fresh, &SplashScreen::decisionStarted);
        settle();
        QCOMPARE(freshStarted.count(), 1);
    }

    void applicationRoot()
    {
        QCOMPARE(m_app->title(), u"Tarvik"_s);
        QCOMPARE(QLocale().name(), u"en_US"_s);
    }

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<MyApp> m_app;
};

QTEST_MAIN(TestScreenStack)
#include "tst_screenstack.moc"
