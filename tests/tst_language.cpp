// The language of the texts on screen: the installation setting chooses the
// catalogue, the system's language when it is empty; a language without a
// catalogue (or a name that is not one) stays English and says nothing to
// the cashier. The catalogue sets the layout direction.
#include "app/language.h"
#include "app/mytoast.h"

#include <QGuiApplication>
#include <QTest>

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Language::use(QStringLiteral("en")); }

    void chosen_data()
    {
        // clang-format off
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("login");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        const auto ltr = Qt::LeftToRight;
        const auto rtl = Qt::RightToLeft;
        // This process runs with an Arabic system locale (main below).
        QTest::newRow("empty: the system's Arabic") << "" << "tarvik_ar" << "تسجيل الدخول" << rtl;
        QTest::newRow("en keeps English on an Arabic system") << "en" << "" << "Login" << ltr;
        QTest::newRow("ar") << "ar" << "tarvik_ar" << "تسجيل الدخول" << rtl;
        QTest::newRow("ar_AE falls back to ar") << "ar_AE" << "tarvik_ar" << "تسجيل الدخول" << rtl;
        QTest::newRow("spaces around") << " ar " << "tarvik_ar" << "تسجيل الدخول" << rtl;
        QTest::newRow("pseudo language") << "en_XA" << "tarvik_en_XA" << "\u27e6Login\u27e7" << ltr;
        QTest::newRow("no catalogue: English") << "fr" << "" << "Login" << ltr;
        QTest::newRow("a path is no language") << "../../i18n/tarvik_ar" << "" << "Login" << ltr;
        QTest::newRow("a resource path is no language") << ":/i18n/tarvik_ar" << "" << "Login" << ltr;
        // clang-format on
    }
    void chosen()
    {
        QFETCH(QString, setting);
        QFETCH(QString, catalogue);
        QFETCH(QString, login);
        QFETCH(Qt::LayoutDirection, direction);
        Language::use(QStringLiteral("ar")); // a language before: replaced, never stacked
        const qsizetype toasts = MyToast::instance()->history().size();

        QCOMPARE(Language::use(setting), catalogue);
        QCOMPARE(QCoreApplication::translate("TabletView", "Login"), login);
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
        QCOMPARE(MyToast::instance()->history().size(), toasts);
    }

    // Amount and count texts keep their digits and form inside an Arabic
    // text, and the buttons Qt draws itself are translated too.
    void arabicTexts_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("pay button keeps the amount") << QByteArray("Portrait") << QByteArray("Validate And Pay %1")
                                                     << "26.50 AED" << "تحقّق وادفع 26.50 AED";
        QTest::newRow("dialog button of Qt") << QByteArray("QPlatformTheme") << QByteArray("Cancel") << ""
                                             << "إلغاء";
        QTest::newRow("progress keeps its digits") << QByteArray("WorkProgress")
                                                   << QByteArray("Sending orders: %1 of %2 sent") << "3"
                                                   << "إرسال الطلبات: أُرسل 3 من %2";
        // clang-format on
    }
    void arabicTexts()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, arguments);
        QFETCH(QString, shown);
        QCOMPARE(Language::use(QStringLiteral("ar")), QStringLiteral("tarvik_ar"));
        QString text = QCoreApplication::translate(context.constData(), source.constData());
        if (!arguments.isEmpty())
            text = text.arg(arguments);
        QCOMPARE(text, shown);
    }
};

int main(int argc, char *argv[])
{
    // The system's language, as a till set up in Arabic has it.
    qputenv("LC_ALL", "ar_AE.UTF-8");
    qputenv("LANG", "ar_AE.UTF-8");
    qputenv("LANGUAGE", "ar_AE");
    QGuiApplication application(argc, argv);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
