// Every screen at the sizes tills have (counter touch screens of 1024 x 768,
// 1366 x 768 and 1920 x 1080, a tablet standing at 800 x 1280) and on a
// smaller screen (640 x 480, where the screens scroll), in English
// and in Arabic, checked by what the window draws: no control or text cut
// off or out of reach, none overlapping another, every text whole, every
// control at least 44 x 44 px, and the cart and the pay button in sight
// without scrolling. TARVIK_VIEW_GRABS names a folder for a picture of each.
#include "scenes.h"
#include "screenlayout.h"

#include <QDir>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace Scenes;

class TestScreenSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void drawnWhole_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        const QStringList scenes = {"company code",
                                    "outlet list",
                                    "login",
                                    "PIN lock",
                                    "selling",
                                    "selling, menu",
                                    "selling, side panel",
                                    "selling, cart panel",
                                    "selling, remove all",
                                    "payment",
                                    "payment, delivery",
                                    "payment, discount kinds",
                                    "payment, app menu",
                                    "orders list",
                                    "invoice",
                                    "order placed",
                                    "order failed",
                                    "refused orders",
                                    "open shift",
                                    "cash in",
                                    "x report",
                                    "close shift",
                                    "closed shifts",
                                    "create customer",
                                    "create driver"};
        // The tills' sizes, and a smaller screen, which scrolls rather than cuts.
        const QList<QSize> sizes = {{1024, 768}, {1366, 768}, {1920, 1080}, {800, 1280}, {640, 480}};
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")})
            for (const QSize &size : sizes)
                for (const QString &scene : scenes)
                    QTest::addRow("%s, %dx%d, %s", qPrintable(scene), size.width(), size.height(), qPrintable(language))
                        << scene << size << language;
    }
    void drawnWhole()
    {
        QFETCH(QString, scene);
        QFETCH(QSize, size);
        QFETCH(QString, language);
        LanguageInUse inUse(language);
        TestEnv env;
        prepare(env, scene);
        MyApp app;
        showScene(scene, app);
        Shell::Window w(app, size);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        act(scene, app, w);
        QVERIFY(w.settle());
        QCOMPARE(w.window->size(), size);
        waitDrawn(scene, w);

        // Drawn once, so every layout is done, then measured.
        const QImage grab = w.window->grabWindow();
        QCOMPARE(grab.size(), size);
        if (const QString dir = qEnvironmentVariable("TARVIK_VIEW_GRABS"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            grab.save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png")));
        }
        const auto [controls, texts] = ScreenLayout::drawnCounts(w.window);
        qInfo("%d controls and %d texts checked", controls, texts);
        QStringList faults;
        // Panels and popups may still be settling: within a bound, until none is left.
        QTRY_VERIFY2_WITH_TIMEOUT((faults = ScreenLayout::faults(w.window)).isEmpty(), qPrintable(faults.join(u'\n')),
                                  2000);
        checkInSight(scene, w);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

private:
    // Until the screen shows what the scene is about.
    static void waitDrawn(const QString &scene, Shell::Window &w)
    {
        QVERIFY(Popups::waitSettled(w.window));
        QString name;
        if (scene.startsWith(u"selling"))
            name = QStringLiteral("productTile");
        else if (scene.startsWith(u"payment"))
            name = QStringLiteral("payButton");
        else if (scene == u"outlet list")
            name = QStringLiteral("outletGrid");
        else if (scene == u"refused orders")
            name = QStringLiteral("refusedOrder");
        if (!name.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(w.named(name), 30000);
        if (scene == u"selling, cart panel")
            QTRY_VERIFY_WITH_TIMEOUT(w.named(QStringLiteral("removeMark")), 30000);
        QVERIFY(Popups::waitSettled(w.window));
    }

    // The cart and the pay button need no scrolling.
    static void checkInSight(const QString &scene, Shell::Window &w)
    {
        QString name;
        if (scene == u"selling")
            name = QStringLiteral("cartButton");
        else if (scene == u"selling, cart panel")
            name = QStringLiteral("placeOrderButton");
        else if (scene == u"payment" || scene == u"payment, delivery")
            name = QStringLiteral("payButton");
        if (name.isEmpty())
            return;
        QQuickItem *item = w.named(name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY2(ScreenLayout::seenNow(item),
                 qPrintable(QStringLiteral("%1 at %2 is not in sight")
                                .arg(name,
                                     ScreenLayout::rectText(
                                         item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))));
    }
};

QTEST_MAIN(TestScreenSizes)
#include "tst_screensizes.moc"
