// The start of a fresh installation driven through the QML views, offscreen:
// splash, company code, outlet choice, login, and the selling screen as the
// only screen on the stack. Controls are found by their accessible names.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "view/apipage/apipage.h"
#include "view/login/loginpage.h"
#include "model/access/passwordverifier.h"
#include "view/outlet/outletpage.h"
#include "view/pinlock/pinlock.h"
#include "view/pos/pospage.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace Access;

namespace {

// The accessible name of an item, "" when it has none or is ignored.
QString accessibleName(const QQuickItem *item)
{
    for (QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("ignored").toBool() ? QString() : child->property("name").toString();
    return {};
}

// Visible items with the name; the label inside a named control is the
// control itself, so the search does not descend into a match.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (!item->isVisible())
        return;
    if (accessibleName(item) == name) {
        found.append(item);
        return;
    }
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

// The one visible item with this accessible name, or nullptr.
QQuickItem *byName(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    collect(window->contentItem(), name, found);
    return found.size() == 1 ? found.constFirst() : nullptr;
}

// The first visible item with this objectName.
QQuickItem *byObjectName(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = byObjectName(child, name))
            return found;
    return nullptr;
}

// Waits until the stack view has finished its transition: a stack view
// takes no input while it moves.
void settle(QQuickWindow *window)
{
    auto *stackView = window->findChild<QQuickItem *>(QStringLiteral("stackView"));
    QVERIFY(stackView);
    QTRY_VERIFY(!stackView->property("busy").toBool());
}

void click(QQuickWindow *window, QQuickItem *item)
{
    settle(window);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

void type(QQuickWindow *window, QQuickItem *field, const QString &text)
{
    settle(window);
    field->forceActiveFocus();
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

// The client's window on an engine of its own, with the QML warnings it gives.
struct Client
{
    explicit Client(MyApp &app)
    {
        QmlSetup::configure(engine);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &list) {
            for (const QQmlError &error : list)
                warnings << error.toString();
        });
        engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
        engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    }
    ~Client() { QmlSetup::tearDown(engine); }
    QQmlApplicationEngine engine;
    QStringList warnings;
    QQuickWindow *window = nullptr;
};

class TestStartFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void freshInstallToSellingScreen()
    {
        TestEnv env;
        scriptHappyBackend(env.backend());
        MyApp app;
        app.restart();

        Client client(app);
        QCOMPARE(client.engine.rootObjects().size(), 1);
        QQuickWindow *window = client.window;
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Company code.
        QTRY_VERIFY(app.stack().topAs<ApiPage>());
        QQuickItem *code = nullptr;
        QTRY_VERIFY((code = byName(window, QStringLiteral("Company Code"))));
        type(window, code, QStringLiteral("DEMO"));
        QTRY_COMPARE(app.stack().topAs<ApiPage>()->companyCode(), QStringLiteral("DEMO"));
        QQuickItem *verify = byName(window, QStringLiteral("Verify"));
        QVERIFY(verify);
        click(window, verify);

        // Outlet choice.
        QTRY_VERIFY(app.stack().topAs<OutletPage>());
        QCOMPARE(app.stack().depth(), 2);
        QTRY_COMPARE(app.stack().topAs<OutletPage>()->state(), OutletPage::State::Loaded);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = byName(window, QStringLiteral("Main Street"))));
        QTRY_VERIFY(byName(window, QStringLiteral("Harbour")));
        click(window, card);

        // Login.
        QTRY_VERIFY(app.stack().topAs<LoginPage>());
        QCOMPARE(env.read("outlet"), QStringLiteral("1"));
        QQuickItem *username = nullptr;
        QTRY_VERIFY((username = byName(window, QStringLiteral("Username"))));
        type(window, username, QStringLiteral("cashier1"));
        // A hidden text field has no accessible name here: found by objectName.
        QQuickItem *passwordField = byObjectName(window->contentItem(), QStringLiteral("password"));
        QVERIFY(passwordField);
        auto *password = passwordField->property("field").value<QQuickItem *>();
        QVERIFY(password);
        type(window, password, QStringLiteral("demo1234"));
        QCOMPARE(password->property("echoMode").toInt(), 2 /* TextInput.Password */);
        QCOMPARE(password->property("displayText").toString(), QString(8, QChar(0x2022)));
        QQuickItem *show = byName(window, QStringLiteral("Show Password"));
        QVERIFY(show);
        click(window, show);
        QTRY_VERIFY(byName(window, QStringLiteral("Hide Password")));
        QCOMPARE(password->property("displayText").toString(), QStringLiteral("demo1234"));
        QQuickItem *login = byName(window, QStringLiteral("Login"));
        QVERIFY(login);
        click(window, login);

        // The selling screen, alone on the stack, in C++ and in the view.
        QTRY_VERIFY_WITH_TIMEOUT(app.stack().topAs<POSPage>(), 20000);
        QCOMPARE(app.stack().depth(), 1);
        auto *stackView = window->findChild<QQuickItem *>(QStringLiteral("stackView"));
        QVERIFY(stackView);
        QTRY_COMPARE(stackView->property("depth").toInt(), 1);
        QCOMPARE(env.read("token"), QStringLiteral("tok-123"));
        QCOMPARE(env.read("username"), QStringLiteral("cashier1"));
        QVERIFY2(client.warnings.isEmpty(), qPrintable(client.warnings.join(u'\n')));
    }

    // A returning cashier: the start leads to the PIN lock, which greets by
    // name, says when the password is wrong and unlocks with the right one.
    void returningCashierUnlocks()
    {
        TestEnv env;
        scriptHappyBackend(env.backend());
        env.storeCompany();
        env.store(QStringLiteral("token"), QStringLiteral("tok-1"));
        env.store(QStringLiteral("username"), QStringLiteral("cashier1"));
        env.store(QStringLiteral("password"), PasswordVerifier::createNow(QStringLiteral("demo1234")));
        MyApp app;
        app.restart();
        Client client(app);
        QVERIFY(client.window);
        QQuickWindow *window = client.window;
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QTRY_VERIFY_WITH_TIMEOUT(app.stack().topAs<PinLock>(), 20000);
        QTRY_VERIFY(byName(window, QStringLiteral("Hey cashier1,")));
        QVERIFY(byName(window, QStringLiteral("Welcome Back Please Enter Your Last Password")));
        QVERIFY(!byName(window, QStringLiteral("Please Enter Valid Password")));
        QQuickItem *field = byObjectName(window->contentItem(), QStringLiteral("pinPassword"));
        QVERIFY(field);
        QQuickItem *box = field->property("field").value<QQuickItem *>();
        type(window, box, QStringLiteral("wrong"));
        QTRY_COMPARE(app.stack().topAs<PinLock>()->entered(), QStringLiteral("wrong"));
        QQuickItem *unlock = byName(window, QStringLiteral("Login"));
        QVERIFY(unlock);
        click(window, unlock);
        QTRY_VERIFY(byName(window, QStringLiteral("Please Enter Valid Password")));

        box->setProperty("text", QString());
        type(window, box, QStringLiteral("demo1234"));
        click(window, unlock);
        QTRY_VERIFY_WITH_TIMEOUT(app.stack().topAs<POSPage>(), 20000);
        QCOMPARE(app.stack().depth(), 1);
        QVERIFY2(client.warnings.isEmpty(), qPrintable(client.warnings.join(u'\n')));
    }
};

QTEST_MAIN(TestStartFlow)
#include "tst_startflow.moc"
