// What the screens show on the client's own window, offscreen: every text
// exactly as written (no style changes its case or cuts it), the back arrow
// of screens opened on top, and a payment form that scrolls to its last
// entry at every window size of the selling screen; names from the backend
// and the cashier drawn as the text they are, never as markup.
#include "scenes.h"

#include <QQuickStyle>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <private/qquicktext_p_p.h>
#include <QRegularExpression>
#include <algorithm>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

using namespace Scenes;

// The screen states the visible-text tests visit, each with texts it shows
// in English.
void sceneRows()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QStringList>("texts");
    const auto row = [](const char *scene, const QStringList &texts) {
        QTest::newRow(scene) << QString::fromUtf8(scene) << texts;
    };
    row("company code", {"Company Code", "Verify", "Powered by morvane"});
    row("outlet list", {"Outlets", "\u2190", "Main Street", "1 Main Street", "Harbour", "2 Quay"});
    row("login", {"Username", "Password", "Show Password", "Login", "Powered by Ostrelund"});
    row("login, password shown", {"Hide Password", "Login"});
    row("PIN lock", {"Hey cashier1,", "Logout", "Welcome Back Please Enter Your Last Password", "Login"});
    row("selling", {"TARVIK", "Product 1"});
    row("selling, menu",
        {"Logout", "Update Products", "Sync Orders", "Remove All Orders", "Open Shift", "Cash In", "Cash Out",
         "X Report", "Close Shift"});
    row("selling, side panel", {"Completed", "See All Products", "Drinks", "Food"});
    row("selling, cart panel", {"Falafel", "Tea", "X", "Place Order"});
    row("selling, shortcut hint", {"Open navigation menu", "Ctrl+B"});
    row("selling, remove all", {"Are You Sure ?", "All data will be removed permanently.", "OK", "Cancel"});
    row("payment",
        {"TARVIK",
         "\u2190",
         "Back",
         "cancel",
         "Validate And Pay 26.50 AED",
         "Payment Details",
         "Amount To be paid ",
         "Subtotal: ",
         "Select payment type",
         "Cash",
         "Card",
         "Cash & card",
         "Delivery company",
         "Dine in",
         "Delivery",
         "Take away",
         "Discount:",
         "Distype Type",
         "Discount %",
         "Cash:"});
    row("payment, shortcut hint", {"Validate And Pay", "Ctrl+Return"});
    row("payment, discount kinds", {"Discount %", "Discount AED"});
    row("payment, app menu", {"Logout", "Sync Data"});
    row("orders list", {"\u2190", "All Orders"});
    row("invoice", {"\u2190", "Invoice", "print", "Details"});
    row("order placed", {"Order Response", "Order Placed", "Thank for order in tarvik", "Continue"});
    row("order failed", {"Order Response", "Something went wrong", "Please try again", "Try again"});
    row("refused orders", {"\u2190", "Refused Orders", "Refused with status 422", "Retry", "Remove"});
    row("open shift", {"\u2190", "Open Shift", "Opening float (AED)"});
    row("cash in", {"\u2190", "Cash In", "Amount (AED)", "Reason"});
    row("x report",
        {"\u2190", "X Report", "Closed Shifts", "Print", "X report", "Orders", "Cash expected in the drawer",
         "226.50"});
    row("close shift",
        {"\u2190", "Close Shift", "Cash counted (AED)", "Card counted (AED)", "Count", "Print", "Expected", "226.50"});
    row("closed shifts", {"\u2190", "Closed Shifts", "Z 0001", "Net 26.50 AED"});
    row("create customer", {"\u2190", "Create Customer", "Mobile No.", "Customer Name", "Address", "Land Mark", "Add"});
    row("create driver", {"\u2190", "Create Driver", "Mobile No.", "Driver Name", "Add"});
}

// Texts that come from data, not from the client: the fixture's names and
// addresses, amounts with their currency, numbers and signs, key names.
bool isData(const QString &text)
{
    static const QStringList names = {"Product 1", "Product 2", "Product 3",   "Falafel",       "Tea",
                                      "Drinks",    "Food",      "Main Street", "1 Main Street", "Harbour",
                                      "2 Quay",    "Fast",      "cashier1",    kRefusal};
    static const QRegularExpression money(QStringLiteral("^-?[0-9.,]+ ?AED$"));
    static const QRegularExpression keys(QStringLiteral("^((Ctrl|Shift|Alt|Meta)\\+)+\\S+$"));
    const QString trimmed = text.trimmed();
    return std::none_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isLetter(); }) || names.contains(trimmed)
        || money.match(trimmed).hasMatch() || keys.match(trimmed).hasMatch();
}

// What is left of a text in the pseudo language once its translated parts
// ("\u27e6…\u27e7") are taken out.
QString untranslatedPart(const QString &text)
{
    static const QRegularExpression translated(QStringLiteral("\u27e6[^\u27e7]*\u27e7"));
    return QString(text).remove(translated);
}

} // namespace

class TestScreenViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Each screen shows its texts exactly as written, and no text anywhere
    // in the window is shown in another case or cut.
    void textsAsWritten_data() { sceneRows(); }
    void textsAsWritten()
    {
        QFETCH(QString, scene);
        QFETCH(QStringList, texts);
        TestEnv env;
        prepare(env, scene);
        MyApp app;
        showScene(scene, app);
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        act(scene, app, w);
        QVERIFY(w.settle());

        QStringList shown;
        for (const QString &text : texts) {
            QTRY_VERIFY2_WITH_TIMEOUT((shown = w.renderedTexts()).contains(text),
                                      qPrintable(QStringLiteral("\"%1\" not among: %2").arg(text, shown.join(u'|'))),
                                      30000);
        }
        // Popups and panels may still be opening (a text cut while its panel
        // slides in is not cut once it is open): wait, within a bound, until
        // every text is drawn as written.
        QString cut;
        const auto firstCut = [&] {
            QList<QQuickItem *> items;
            Shell::findAll(w.root(), Shell::isText, items);
            for (QQuickItem *item : items)
                if (Shell::rendered(item) != Shell::written(item))
                    return QStringLiteral("\"%1\" is shown as \"%2\"").arg(Shell::written(item), Shell::rendered(item));
            return QString();
        };
        QTRY_VERIFY2_WITH_TIMEOUT((cut = firstCut()).isEmpty(), qPrintable(cut), 10000);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

    // Product, group, cart line, outlet and user names holding tags and
    // entities are drawn as they are written: no item reads them as markup,
    // and an image they name is never fetched.
    void dataShownAsText_data()
    {
        // clang-format off
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("name"); // %1: the backend's port
        QTest::addColumn<QString>("shown"); // %1: the name
        const QStringList names = {QStringLiteral("<img src=\"http://127.0.0.1:%1/x\">"),
                                   QStringLiteral("<b>Falafel</b> <i>x</i>"), QStringLiteral("Tea &amp; cake")};
        const QList<QPair<const char *, const char *>> scenes = {
            {"selling, cart panel", "%1"}, {"selling, side panel", "%1"}, {"outlet list", "%1"}, {"PIN lock", "Hey %1,"}};
        for (const auto &[scene, shown] : scenes)
            for (int i = 0; i < names.size(); ++i)
                QTest::addRow("%s, name %d", scene, i) << QString::fromLatin1(scene) << names[i] << QString::fromLatin1(shown);
        // clang-format on
    }
    void dataShownAsText()
    {
        QFETCH(QString, scene);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        TestEnv env;
        scriptBackend(env);
        if (name.contains(u"%1"))
            name = name.arg(env.backend().port());
        const std::string text = name.toStdString();
        Access::Json product = Access::product(1);
        product["name"] = text;
        env.backend().onJson(QStringLiteral("GET"), Access::kProducts, 200, Access::Json::array({product}));
        env.backend().onJson(QStringLiteral("GET"), Access::kGroups, 200,
                             Access::Json::array({{{"id", 5}, {"name", text}}}));
        env.backend().onJson(
            QStringLiteral("GET"), Access::kOutletList, 200,
            Access::Json::array({{{"id", 1}, {"name", text}, {"address", text}, {"working_employees", {"cashier1"}}}}));
        env.storeCompany();
        env.store(QStringLiteral("username"), name);
        Checkout::addLines(
            {{11, QStringLiteral("A-1"), QStringLiteral("5"), name, QStringLiteral("10"), 1, QStringLiteral("0.5")}});
        prepareShift(scene);
        TestEnv::wait(ProductsModel::goToOfflineProduct(QStringLiteral("1")));
        TestEnv::wait(GroupsModel::goToOfflineGroup(QStringLiteral("1")));
        MyApp app;
        showScene(scene, app);
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        act(scene, app, w);
        QVERIFY(w.settle());

        // Drawn whole, or cut with "…" where the place is too narrow.
        const QString expected = shown.arg(name);
        const auto drawn = [&expected](const QStringList &texts) {
            return std::any_of(texts.begin(), texts.end(), [&expected](const QString &text) {
                return text == expected || (text.endsWith(QChar(0x2026)) && expected.startsWith(text.chopped(1)));
            });
        };
        QStringList texts;
        QTRY_VERIFY2_WITH_TIMEOUT(drawn(texts = w.renderedTexts()),
                                  qPrintable(QStringLiteral("\"%1\" not among: %2").arg(expected, texts.join(u'|'))),
                                  10000);
        QTest::qWait(300); // images a markup text names would be asked for by now
        QList<QQuickItem *> items;
        Shell::findAll(
            w.root(), [](QQuickItem *item) { return item->inherits("QQuickText"); }, items);
        for (QQuickItem *item : items) {
            const QQuickTextPrivate *d = QQuickTextPrivate::get(static_cast<QQuickText *>(item));
            QVERIFY2(!d->richText && !d->styledText,
                     qPrintable(QStringLiteral("\"%1\" is drawn as markup").arg(Shell::written(item))));
        }
        QCOMPARE(env.backend().count(QStringLiteral("GET"), QStringLiteral("/x")), 0);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

    // In the pseudo language every text the client translates is drawn
    // between brackets: a text drawn without them on any screen state,
    // and not taken from data, escaped translation.
    void pseudoLanguage_data() { sceneRows(); }
    void pseudoLanguage()
    {
        QFETCH(QString, scene);
        QFETCH(QStringList, texts);
        LanguageInUse language(QStringLiteral("en_XA"));
        TestEnv env;
        prepare(env, scene);
        MyApp app;
        showScene(scene, app);
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        act(scene, app, w);
        QVERIFY(w.settle());

        QStringList shown;
        for (const QString &text : texts) {
            const QString expected = isData(text) ? text : QString(QChar(0x27e6)) + text + QChar(0x27e7);
            QTRY_VERIFY2_WITH_TIMEOUT(
                (shown = w.renderedTexts()).contains(expected),
                qPrintable(QStringLiteral("\"%1\" not among: %2").arg(expected, shown.join(u'|'))), 10000);
        }
        QStringList escaped;
        for (const QString &text : w.renderedTexts()) {
            if (!isData(untranslatedPart(text)))
                escaped << text;
        }
        QVERIFY2(escaped.isEmpty(), qPrintable(QStringLiteral("not translated: ") + escaped.join(u'|')));
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

    // In Arabic the window is laid out right to left: the back arrow at the
    // right pointing right, the menu and the cart button at the left, the
    // side panel from the right and the cart panel from the left. The texts
    // are Arabic, amounts keep their English form, and no text is cut.
    void arabicMirrored_data()
    {
        // clang-format off
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("atLeft");
        QTest::addColumn<QStringList>("atRight");
        const auto row = [](const char *scene, const QStringList &texts, const QStringList &atLeft,
                            const QStringList &atRight) {
            QTest::newRow(scene) << QString::fromUtf8(scene) << texts << atLeft << atRight;
        };
        row("company code", {"رمز الشركة", "تحقّق", "بدعم من morvane"}, {}, {});
        row("outlet list", {"الفروع", "\u2192", "Main Street", "1 Main Street"}, {}, {"backArrow"});
        row("login", {"اسم المستخدم", "كلمة المرور", "إظهار كلمة المرور", "تسجيل الدخول"}, {}, {});
        row("PIN lock", {"مرحبًا cashier1،", "تسجيل الخروج", "مرحبًا بعودتك، يرجى إدخال آخر كلمة مرور استخدمتها"},
            {}, {});
        row("selling", {"TARVIK", "Product 1"}, {"menuButton", "cartButton"}, {"sidePanelButton"});
        row("selling, menu", {"تسجيل الخروج", "تحديث المنتجات", "مزامنة الطلبات", "حذف جميع الطلبات"},
            {"تسجيل الخروج"}, {});
        row("selling, side panel", {"المكتملة", "عرض جميع المنتجات", "Drinks"}, {}, {"عرض جميع المنتجات"});
        row("selling, cart panel", {"Falafel", "Tea", "تقديم الطلب"}, {"تقديم الطلب"}, {});
        row("selling, remove all", {"هل أنت متأكد؟", "ستُحذف جميع البيانات نهائيًا.", "موافق", "إلغاء"}, {}, {});
        row("payment", {"\u2192", "رجوع", "إلغاء", "تحقّق وادفع \u206626.50 AED\u2069", "26.50 AED", "تفاصيل الدفع", "نقدًا",
                        "تناول في المطعم", "نوع الخصم"},
            {"القائمة"}, {"backArrow"});
        row("payment, app menu", {"تسجيل الخروج", "مزامنة البيانات"}, {"تسجيل الخروج"}, {});
        row("orders list", {"\u2192", "جميع الطلبات"}, {"القائمة"}, {"backArrow"});
        row("refused orders", {"\u2192", "الطلبات المرفوضة", "مرفوض بالحالة 422", "إعادة المحاولة", "إزالة"}, {},
            {"backArrow"});
        row("invoice", {"\u2192", "الفاتورة", "طباعة", "التفاصيل"}, {}, {"backArrow"});
        row("order placed", {"نتيجة الطلب", "تم تقديم الطلب", "متابعة"}, {}, {});
        row("create customer", {"\u2192", "إضافة عميل", "رقم الجوال", "معلم قريب"}, {}, {"backArrow"});
        row("x report", {"\u2192", "تقرير X", "الورديات المغلقة", "طباعة", "النقد المتوقع في الدرج", "226.50"},
            {"print"}, {"backArrow"});
        row("close shift", {"\u2192", "إغلاق الوردية", "النقد المعدود (AED)", "عدّ", "المتوقع"}, {}, {"backArrow"});
        // clang-format on
    }
    void arabicMirrored()
    {
        QFETCH(QString, scene);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, atLeft);
        QFETCH(QStringList, atRight);
        LanguageInUse language(QStringLiteral("ar"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        TestEnv env;
        prepare(env, scene);
        MyApp app;
        showScene(scene, app);
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        act(scene, app, w);
        QVERIFY(w.settle());

        QStringList shown;
        for (const QString &text : texts) {
            QTRY_VERIFY2_WITH_TIMEOUT((shown = w.renderedTexts()).contains(text),
                                      qPrintable(QStringLiteral("\"%1\" not among: %2").arg(text, shown.join(u'|'))),
                                      10000);
        }
        const qreal middle = w.window->width() / 2.0;
        const auto centre = [&](const QString &name) {
            QQuickItem *found = item(w, name);
            return found ? found->mapToScene({found->width() / 2, found->height() / 2}).x() : qreal(-1);
        };
        for (const QString &name : atLeft) {
            QTRY_VERIFY2(centre(name) >= 0 && centre(name) < middle,
                         qPrintable(QStringLiteral("\"%1\" at x %2, not at the left").arg(name).arg(centre(name))));
        }
        for (const QString &name : atRight) {
            QTRY_VERIFY2(centre(name) > middle,
                         qPrintable(QStringLiteral("\"%1\" at x %2, not at the right").arg(name).arg(centre(name))));
        }
        QList<QQuickItem *> items;
        Shell::findAll(w.root(), Shell::isText, items);
        for (QQuickItem *text : items) {
            const QString written = Shell::written(text);
            QVERIFY2(Shell::rendered(text) == written,
                     qPrintable(QStringLiteral("\"%1\" is shown as \"%2\"").arg(written, Shell::rendered(text))));
        }
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

    // A screen opened on top shows the back arrow in its title bar, and the
    // arrow goes back as the system back action does; a screen with nothing
    // below shows none.
    void backArrow_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("below");
        QTest::addColumn<int>("depthAfter");
        QTest::newRow("outlet list over company code") << "outlet list" << true << "ApiPage" << 1;
        QTest::newRow("outlet list first") << "outlet list, first" << false << "" << 0;
        QTest::newRow("orders list over selling") << "orders list" << true << "POSPage" << 1;
        QTest::newRow("invoice over orders list") << "invoice" << true << "OrderPage" << 2;
        QTest::newRow("payment over selling") << "payment" << true << "POSPage" << 1;
        QTest::newRow("customer form over payment") << "create customer" << true << "ProceedOrder" << 2;
        QTest::newRow("driver form over payment") << "create driver" << true << "ProceedOrder" << 2;
    }
    void backArrow()
    {
        QFETCH(QString, scene);
        QFETCH(bool, shown);
        QFETCH(QString, below);
        QFETCH(int, depthAfter);
        TestEnv env;
        scriptBackend(env);
        env.storeCompany();
        MyApp app;
        showScene(scene, app);
        Shell::Window w(app);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        if (auto *outlets = app.stack().topAs<OutletPage>()) // its load ends before the test does
            QTRY_VERIFY(outlets->state() != OutletPage::State::Loading);
        const Screen *top = app.stack().top();
        QQuickItem *arrow = nullptr;
        if (!shown) {
            QVERIFY(!w.named(QStringLiteral("backArrow")));
            return;
        }
        // The screen's view may still be loading.
        QTRY_VERIFY_WITH_TIMEOUT((arrow = w.named(QStringLiteral("backArrow"))), 30000);
        QCOMPARE(Shell::accessibleName(arrow), QStringLiteral("Back"));
        QVERIFY(arrow->mapToScene({0, 0}).y() < 64); // in the title bar
        w.tap(arrow);
        QTRY_VERIFY(app.stack().top() != top);
        QCOMPARE(app.stack().top()->metaObject()->className(), below.toLatin1());
        QCOMPARE(app.stack().depth(), depthAfter);
        QVERIFY(w.settle());
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join(u'\n')));
    }

    // At every size of the selling screen the payment form fits the width
    // and the wheel scrolls it down to "Cash:".
    void paymentFormScrollsToCash_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("portrait 800x1280") << QSize(800, 1280);
    }
    void paymentFormScrollsToCash()
    {
        QFETCH(QSize, size);
        TestEnv env;
        scriptBackend(env);
        Checkout::addExampleCart();
        MyApp app;
        showScene(QStringLiteral("payment"), app);
        Shell::Window w(app, size);
        QVERIFY(w.window);
        QVERIFY(w.settle());
        QCOMPARE(w.window->size(), size);
        QTRY_VERIFY(w.button(QStringLiteral("Validate And Pay 26.50 AED")));

        QQuickItem *form = w.named(QStringLiteral("paymentForm"));
        QVERIFY(form);
        auto *flickable = form->property("contentItem").value<QQuickItem *>();
        QVERIFY(flickable);
        const QRectF view = form->mapRectToScene(QRectF(0, 0, form->width(), form->height()));
        QVERIFY(view.bottom() <= size.height() + 0.5);

        // Nothing of the form reaches past its right edge.
        QList<QQuickItem *> parts;
        Shell::findAll(
            flickable->property("contentItem").value<QQuickItem *>(),
            [](QQuickItem *item) { return item->width() > 0 && item->height() > 0; }, parts);
        for (QQuickItem *part : parts) {
            const QRectF r = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
            QVERIFY2(r.right() <= view.right() + 0.5,
                     qPrintable(QStringLiteral("%1 \"%2\" ends at %3 of %4")
                                    .arg(QString::fromLatin1(part->metaObject()->className()),
                                         part->property("text").toString())
                                    .arg(r.right())
                                    .arg(view.right())));
        }

        QQuickItem *cash = w.field(QStringLiteral("Cash:"));
        QVERIFY(cash);
        const auto cashRect = [&] { return cash->mapRectToScene(QRectF(0, 0, cash->width(), cash->height())); };
        if (cashRect().bottom() > view.bottom())
            QVERIFY(flickable->property("contentHeight").toReal() > flickable->height());
        const QPointF centre = view.center();
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; step < 60 && cashRect().bottom() > view.bottom(); ++step) {
            QWheelEvent wheel(centre, w.window->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.setTimestamp(ulong(clock.elapsed())); // the flick speed follows the times
            QCoreApplication::sendEvent(w.window, &wheel);
            QTest::qWait(50);
        }
        QTRY_VERIFY2(view.contains(cashRect()),
                     qPrintable(QStringLiteral("\"Cash:\" at %1..%2, view %3..%4")
                                    .arg(cashRect().top())
                                    .arg(cashRect().bottom())
                                    .arg(view.top())
                                    .arg(view.bottom())));
    }
};

QTEST_MAIN(TestScreenViews)
#include "tst_screenviews.moc"
