// Password fields seen through Qt's accessibility interface (what a screen
// reader or any program on the accessibility bus reads): named by their
// label whether hidden or shown, and while hidden they give out only the
// masked text, by value and through the text interface.
#include "shellfixture.h"
#include "testenv.h"

#include "view/login/loginpage.h"
#include "view/pinlock/pinlock.h"

#include <QAccessible>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

const QString kSecret = QStringLiteral("pw bob");
const QString kMasked = QString(6, QChar(0x2022));

// Every text of a field's interface but its name: by value, description
// and through the text interface at every boundary.
QStringList accessibleTexts(QAccessibleInterface *iface)
{
    QStringList texts{iface->text(QAccessible::Value), iface->text(QAccessible::Description)};
    if (QAccessibleTextInterface *text = iface->textInterface()) {
        texts << text->text(0, text->characterCount());
        int start = 0;
        int end = 0;
        for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
                              QAccessible::NoBoundary}) {
            texts << text->textAtOffset(2, boundary, &start, &end);
            texts << text->textBeforeOffset(4, boundary, &start, &end);
            texts << text->textAfterOffset(0, boundary, &start, &end);
        }
    }
    return texts;
}

} // namespace

class TestPasswordAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }

    void passwordFields_data()
    {
        // clang-format off
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("value");
        QTest::newRow("login, hidden") << "login" << "password" << false << kMasked;
        QTest::newRow("login, shown") << "login" << "password" << true << kSecret;
        QTest::newRow("PIN lock") << "PIN lock" << "pinPassword" << false << kMasked;
        QTest::newRow("PIN lock, keyboard layer") << "PIN lock" << "keyboardLayerPassword" << false << kMasked;
        // clang-format on
    }
    void passwordFields()
    {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(bool, show);
        QFETCH(QString, value);
        TestEnv env;
        env.store(QStringLiteral("username"), QStringLiteral("bob"));
        MyApp app;
        if (screen == u"login")
            app.stack().clearAndShow(new LoginPage(app));
        else
            app.stack().clearAndShow(new PinLock(app));
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());

        // The input field's text box, or the text field itself (hidden
        // fields included: the keyboard layer shows only with the keyboard).
        const QList<QQuickItem *> found = w.window->findChildren<QQuickItem *>(field);
        QCOMPARE(found.size(), 1);
        QQuickItem *box = found.constFirst();
        if (auto *inner = box->property("field").value<QQuickItem *>())
            box = inner;
        box->setProperty("text", kSecret);

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        if (show) {
            QQuickItem *toggle = nullptr;
            QTRY_VERIFY((toggle = w.button(QStringLiteral("Show Password"))));
            w.tap(toggle);
            QTRY_COMPARE(box->property("echoMode").toInt(), 0);
        }

        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Password"));
        QCOMPARE(iface->text(QAccessible::Value), value);
        QCOMPARE(iface->state().passwordEdit, !show);
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), int(kSecret.size()));
        QCOMPARE(text->text(0, text->characterCount()), value);
        if (!show) {
            for (const QString &given : accessibleTexts(iface)) {
                QVERIFY2(given.count(QChar(0x2022)) == given.size(),
                         qPrintable(QStringLiteral("gives out \"%1\"").arg(given)));
            }
            // A hidden field cannot be read by setting and reading back either.
            iface->setText(QAccessible::Value, QStringLiteral("other"));
            QCOMPARE(box->property("text").toString(), kSecret);
        }
        // The screen still gets the typed text.
        if (screen == u"PIN lock" && field == u"pinPassword")
            QCOMPARE(app.stack().topAs<PinLock>()->entered(), kSecret);
    }
};

QTEST_MAIN(TestPasswordAccess)
#include "tst_passwordaccess.moc"
