// The barcode scanner's reading of key presses: a quick burst ended by Enter
// is a scan, kept character for character; a person's typing is not. The
// time source is a counter the test moves.
#include "view/pos/barcodescanner.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One key press: a character typed (or "\n" for Enter, "" for Shift) and
// the milliseconds since the press before it.
struct Press
{
    QString text;
    qint64 gap;
};
using Presses = QList<Press>;

// Key presses of 'text' followed by Enter, each 'gap' ms after the last.
Presses typed(const QString &text, qint64 gap)
{
    Presses presses;
    for (const QChar c : text)
        presses << Press{QString(c), gap};
    presses << Press{QStringLiteral("\n"), gap};
    return presses;
}

} // namespace

Q_DECLARE_METATYPE(Presses)

class TestBarcodeScanner : public QObject
{
    Q_OBJECT

private slots:
    void readsBursts_data()
    {
        QTest::addColumn<Presses>("presses");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("kept"); // presses kept from the focused item

        QTest::newRow("scanner") << typed("4006381333931", 8) << QStringList{"4006381333931"} << 14;
        QTest::newRow("leading zeros") << typed("000123", 5) << QStringList{"000123"} << 7;
        QTest::newRow("letters and blanks") << typed("AB 12 x", 5) << QStringList{"AB 12 x"} << 8;
        QTest::newRow("at the limit") << typed("12", BarcodeScanner::kMaxGapMs) << QStringList{"12"} << 3;
        QTest::newRow("person typing") << typed("12", 180) << QStringList{} << 2;
        QTest::newRow("just too slow") << typed("12", BarcodeScanner::kMaxGapMs + 1) << QStringList{} << 2;
        QTest::newRow("one character") << typed("7", 5) << QStringList{} << 1;
        QTest::newRow("Enter alone") << Presses{{"\n", 5}} << QStringList{} << 0;

        // Shift between capitals types nothing and does not break the burst.
        QTest::newRow("shift") << Presses{{"", 3}, {"A", 3}, {"", 3}, {"B", 3}, {"1", 3}, {"\n", 3}}
                               << QStringList{"AB1"} << 4;
        // A person's keys just before a scan do not end up in its code.
        const Presses late{{"9", 0}, {"9", 400}, {"1", 300}, {"2", 4}, {"3", 4}, {"\n", 4}};
        QTest::newRow("typing then scan") << late << QStringList{"123"} << 6;
        // Enter slow after a quick burst: a person pressed it.
        QTest::newRow("slow Enter") << Presses{{"1", 0}, {"2", 4}, {"\n", 300}} << QStringList{} << 2;
        // Two scans in a row.
        Presses two = typed("11", 4);
        two << typed("22", 4);
        QTest::newRow("two scans") << two << QStringList{"11", "22"} << 6;
        // A blank typed alone may press a focused button; inside a burst it
        // is part of the code.
        QTest::newRow("lone blank") << Presses{{" ", 500}} << QStringList{} << 0;
    }
    void readsBursts()
    {
        QFETCH(Presses, presses);
        QFETCH(QStringList, codes);
        QFETCH(int, kept);

        qint64 now = 1000;
        BarcodeScanner scanner;
        scanner.setTimeSource([&now] { return now; });
        QSignalSpy spy(&scanner, &BarcodeScanner::scanned);
        int consumed = 0;
        for (const Press &press : presses) {
            now += press.gap;
            const bool enter = press.text == QLatin1String("\n");
            const int key = enter      ? int(Qt::Key_Return)
                : press.text.isEmpty() ? int(Qt::Key_Shift)
                                       : int(press.text.at(0).toUpper().unicode());
            if (scanner.keyPressed(key, enter ? QStringLiteral("\r") : press.text))
                ++consumed;
        }
        QStringList seen;
        for (const QList<QVariant> &args : std::as_const(spy))
            seen << args.at(0).toString();
        QCOMPARE(seen, codes);
        QCOMPARE(consumed, kept);
    }

    // A control key (Backspace, Tab) ends a burst.
    void controlKeyEndsTheBurst()
    {
        qint64 now = 0;
        BarcodeScanner scanner;
        scanner.setTimeSource([&now] { return now; });
        QSignalSpy spy(&scanner, &BarcodeScanner::scanned);
        scanner.keyPressed('1', QStringLiteral("1"));
        now += 2;
        scanner.keyPressed('2', QStringLiteral("2"));
        now += 2;
        QVERIFY(!scanner.keyPressed(Qt::Key_Tab, QStringLiteral("\t")));
        now += 2;
        QVERIFY(!scanner.keyPressed(Qt::Key_Return, QStringLiteral("\r")));
        QCOMPARE(spy.size(), 0);
    }

    // The scanner outlives the window it watches: the events the window
    // still sends while it is destroyed (its last Hide) pass untouched, and
    // the scanner lets go of it.
    void outlivesItsWindow()
    {
        BarcodeScanner scanner;
        scanner.setActive([] { return true; });
        auto *window = new QQuickWindow;
        scanner.setWindow(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        delete window;
        QCOMPARE(scanner.window(), nullptr);
    }
};

QTEST_MAIN(TestBarcodeScanner)
#include "tst_barcodescanner.moc"
