// The screens in both directions, English and Arabic, checked by what is
// drawn: a field's text starts where its label does, the invoice's table
// spans its card and runs from where lines start, an amount or a date beside
// words reads as written ("26.50 AED", "2024-05-10") with the words before it
// in reading order, the connection dot stands before its text without touching
// it, and a cart line's name and amount start beside its picture.
#include "scenes.h"
#include "screenlayout.h"

#include <QGlyphRun>
#include <QQuickStyle>
#include <QTextLayout>
#include <private/qquicktext_p_p.h>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

using namespace Scenes;

namespace {

constexpr qreal kNear = 1.5; // px: the same place, give or take rounding

QRectF sceneRect(const QQuickItem *item, const QRectF &local)
{
    return item->mapRectToScene(local);
}

QRectF sceneRect(const QQuickItem *item)
{
    return sceneRect(item, QRectF(0, 0, item->width(), item->height()));
}

// Where the characters [from, from + length) of a text item are drawn, in
// the window: the glyphs its own text layout places for them.
QRectF glyphsOf(QQuickItem *text, qsizetype from, qsizetype length)
{
    const QQuickTextPrivate *d = QQuickTextPrivate::get(static_cast<QQuickText *>(text));
    QRectF glyphs;
    for (const QGlyphRun &run : d->layout.glyphRuns(int(from), int(length)))
        glyphs |= run.boundingRect();
    // The layout's lines are placed in the item as drawnRect() says.
    const QRectF laidOut = d->layout.boundingRect();
    const QRectF drawn = ScreenLayout::drawnRect(text);
    return sceneRect(text, glyphs.translated(drawn.topLeft() - laidOut.topLeft()));
}

// The label a control draws its text with.
QQuickItem *labelOf(QQuickItem *control)
{
    return Shell::find(control,
                       [](QQuickItem *item) { return item->inherits("QQuickText") && ScreenLayout::isTextItem(item); });
}

bool rightToLeft(const QString &language)
{
    return language == u"ar";
}

void languageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Arabic") << QStringLiteral("ar");
}

// The window showing a scene, once what the scene is about is drawn.
struct Shown
{
    TestEnv env;
    MyApp app;
    std::unique_ptr<Shell::Window> w;

    Shown(const QString &scene, const std::function<void(TestEnv &)> &more = {})
    {
        prepare(env, scene);
        if (more)
            more(env);
        showScene(scene, app);
        w = std::make_unique<Shell::Window>(app, QSize(1024, 768));
    }
    [[nodiscard]] bool ready(const QString &scene)
    {
        if (!w->window || !w->settle())
            return false;
        act(scene, app, *w);
        return w->settle() && Popups::waitSettled(w->window);
    }
    // Draws the window once (laying out whatever waits for it), as the
    // cashier sees it.
    void draw() { QVERIFY(!w->window->grabWindow().isNull()); }
};

} // namespace

class TestDirections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Text typed into a field and a field's pre-filled value start at the
    // field's leading edge, under its label: the left in English, the right
    // in Arabic.
    void fieldTextStartsUnderItsLabel_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("label"); // the English label; the Arabic one is its translation
        QTest::addColumn<QString>("typed"); // empty: the field's own value
        for (const char *language : {"en", "ar"}) {
            const auto row = [language](const char *scene, const char *label, const char *typed) {
                QTest::addRow("%s, %s, %s", scene, label, language)
                    << QString::fromLatin1(language) << QString::fromLatin1(scene) << QString::fromLatin1(label)
                    << QString::fromLatin1(typed);
            };
            row("company code", "Company Code", "DEMO");
            row("login", "Username", "cashier1");
            row("payment", "Discount:", "");
        }
    }
    void fieldTextStartsUnderItsLabel()
    {
        QFETCH(QString, language);
        QFETCH(QString, scene);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        LanguageInUse inUse(language);
        Shown shown(scene);
        QVERIFY(shown.ready(scene));
        const char *context = scene == u"company code" ? "ApiPageView"
            : scene == u"login"                        ? "TabletView"
                                                       : "PortraitView";
        const QString name = QCoreApplication::translate(context, label.toUtf8().constData());
        QQuickItem *field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((field = shown.w->field(name)), 30000);
        if (!typed.isEmpty()) {
            field->forceActiveFocus();
            for (const QChar c : typed)
                QTest::keyClick(shown.w->window, c.toLatin1());
        }
        QTRY_VERIFY(!field->property("text").toString().isEmpty());

        shown.draw();
        const QRectF box = sceneRect(field);
        const QRectF text = sceneRect(field, ScreenLayout::drawnRect(field));
        const qreal start = rightToLeft(language) ? box.right() - field->property("rightPadding").toReal()
                                                  : box.left() + field->property("leftPadding").toReal();
        const qreal textStart = rightToLeft(language) ? text.right() : text.left();
        QVERIFY2(std::abs(textStart - start) <= kNear,
                 qPrintable(QStringLiteral("\"%1\" starts at x %2, the field's text at %3 (field %4)")
                                .arg(field->property("text").toString())
                                .arg(textStart)
                                .arg(start)
                                .arg(ScreenLayout::rectText(box))));
    }

    // The invoice's line table spans its card; its columns run from where
    // lines start ("#" first), each cell's text at the start of its column;
    // the totals block ends where the table's last column ("Total") ends.
    void invoiceRunsFromLineStart_data() { languageRows(); }
    void invoiceRunsFromLineStart()
    {
        QFETCH(QString, language);
        LanguageInUse inUse(language);
        const bool rtl = rightToLeft(language);
        Shown shown(QStringLiteral("invoice"));
        QVERIFY(shown.ready(QStringLiteral("invoice")));
        QQuickItem *table = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((table = shown.w->named(QStringLiteral("lineTable"))), 30000);
        QQuickItem *scroller = ScreenLayout::scrollerOf(table);
        QVERIFY(scroller);
        const QRectF card = sceneRect(scroller);
        QTRY_VERIFY(shown.w->text(QStringLiteral("Falafel")));
        shown.draw();

        // Every row of the table: its cells side by side from the start,
        // the first at the card's start, the last at the card's end.
        QList<QQuickItem *> rows;
        Shell::findAll(
            table, [](QQuickItem *item) { return item->inherits("QQuickRow"); }, rows);
        QCOMPARE(rows.size(), 3); // the headings and two lines
        for (QQuickItem *row : rows) {
            QList<QQuickItem *> columns = row->childItems(); // in the model's order
            columns.erase(std::remove_if(columns.begin(), columns.end(),
                                         [](QQuickItem *c) { return !c->inherits("QQuickText"); }),
                          columns.end());
            QCOMPARE(columns.size(), 6);
            QList<QQuickItem *> cells = columns; // in reading order
            std::sort(cells.begin(), cells.end(), [rtl](QQuickItem *a, QQuickItem *b) {
                return rtl ? sceneRect(a).x() > sceneRect(b).x() : sceneRect(a).x() < sceneRect(b).x();
            });
            QCOMPARE(cells, columns);
            const QRectF first = sceneRect(cells.first());
            const QRectF last = sceneRect(cells.last());
            QVERIFY2(std::abs((rtl ? first.right() : first.left()) - (rtl ? card.right() : card.left())) <= kNear,
                     qPrintable(QStringLiteral("\"%1\" at %2, the card at %3")
                                    .arg(Shell::written(cells.first()), ScreenLayout::rectText(first),
                                         ScreenLayout::rectText(card))));
            QVERIFY2(std::abs((rtl ? last.left() : last.right()) - (rtl ? card.left() : card.right())) <= kNear,
                     qPrintable(QStringLiteral("\"%1\" ends at %2, the card at %3")
                                    .arg(Shell::written(cells.last()), ScreenLayout::rectText(last),
                                         ScreenLayout::rectText(card))));
            for (QQuickItem *cell : cells) {
                const QRectF box = sceneRect(cell);
                const QRectF text = sceneRect(cell, ScreenLayout::drawnRect(cell));
                const qreal padding = cell->property("leftPadding").toReal();
                QVERIFY2(std::abs((rtl ? box.right() - text.right() : text.left() - box.left()) - padding) <= kNear,
                         qPrintable(QStringLiteral("\"%1\" drawn at %2 in its column %3")
                                        .arg(Shell::written(cell), ScreenLayout::rectText(text),
                                             ScreenLayout::rectText(box))));
            }
        }
        QQuickItem *totals = shown.w->named(QStringLiteral("totals"));
        QVERIFY(totals);
        const QRectF block = sceneRect(totals);
        QCOMPARE(qRound(block.width()), qRound(card.width() * 2 / 3));
        QVERIFY2(std::abs((rtl ? block.left() : block.right()) - (rtl ? card.left() : card.right())) <= kNear,
                 qPrintable(QStringLiteral("totals at %1, card %2")
                                .arg(ScreenLayout::rectText(block), ScreenLayout::rectText(card))));
    }

    // An amount or a date beside words is drawn as it is written, left to
    // right ("26.50 AED": the digits left of the currency; "2024-05-10": the
    // year left of the day) in both directions, and after the words in
    // reading order: at their right in English, at their left in Arabic.
    void runsReadLeftToRight_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("item");  // an objectName; empty: the text holding the run
        QTest::addColumn<QString>("first"); // the run's first and last parts
        QTest::addColumn<QString>("last");
        for (const char *language : {"en", "ar"}) {
            const auto row = [language](const char *scene, const char *item, const char *first, const char *last) {
                QTest::addRow("%s %s, %s", scene, *item ? item : "date", language)
                    << QString::fromLatin1(language) << QString::fromLatin1(scene) << QString::fromLatin1(item)
                    << QString::fromLatin1(first) << QString::fromLatin1(last);
            };
            row("payment", "payButton", "26.50", "AED");
            row("selling, cart panel", "totalText", "26.50", "AED");
            row("selling, cart panel", "subTotalText", "25.50", "AED");
            row("invoice", "", "2024", "10");
        }
    }
    void runsReadLeftToRight()
    {
        QFETCH(QString, language);
        QFETCH(QString, scene);
        QFETCH(QString, item);
        QFETCH(QString, first);
        QFETCH(QString, last);
        LanguageInUse inUse(language);
        Shown shown(scene);
        QVERIFY(shown.ready(scene));
        QQuickItem *text = nullptr;
        const auto find = [&]() -> QQuickItem * {
            if (item.isEmpty())
                return Shell::find(shown.w->root(), [&](QQuickItem *i) {
                    return ScreenLayout::isTextItem(i) && Shell::written(i).contains(first)
                        && Shell::written(i).at(0).isLetter();
                });
            QQuickItem *found = shown.w->named(item);
            return found && !found->inherits("QQuickText") ? labelOf(found) : found;
        };
        QTRY_VERIFY_WITH_TIMEOUT((text = find()) && Shell::written(text).contains(first), 30000);
        shown.draw();
        const QString written = Shell::written(text);
        const qsizetype start = written.indexOf(first);
        const qsizetype end = written.indexOf(last, start + first.size());
        QVERIFY(start >= 0 && end > start);
        // The words: the letters before the run.
        qsizetype wordsEnd = start;
        while (wordsEnd > 0 && !written.at(wordsEnd - 1).isLetter())
            --wordsEnd;
        QVERIFY(wordsEnd > 0);

        const QRectF firstDrawn = glyphsOf(text, start, first.size());
        const QRectF lastDrawn = glyphsOf(text, end, last.size());
        const QRectF wordsDrawn = glyphsOf(text, 0, wordsEnd);
        const QString where = QStringLiteral("\"%1\": words %2, \"%3\" %4, \"%5\" %6")
                                  .arg(written, ScreenLayout::rectText(wordsDrawn), first,
                                       ScreenLayout::rectText(firstDrawn), last, ScreenLayout::rectText(lastDrawn));
        QVERIFY2(firstDrawn.right() <= lastDrawn.left() + kNear, qPrintable(where));
        if (rightToLeft(language))
            QVERIFY2(lastDrawn.right() <= wordsDrawn.left() + kNear, qPrintable(where));
        else
            QVERIFY2(wordsDrawn.right() <= firstDrawn.left() + kNear, qPrintable(where));
    }

    // The connection dot stands before its text in reading order (left of
    // it in English, right of it in Arabic) and touches no letter of it.
    void connectionDotBeforeItsText_data() { languageRows(); }
    void connectionDotBeforeItsText()
    {
        QFETCH(QString, language);
        LanguageInUse inUse(language);
        Shown shown(QStringLiteral("selling"));
        QVERIFY(shown.ready(QStringLiteral("selling")));
        QQuickItem *state = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((state = shown.w->named(QStringLiteral("connectionState"))), 30000);
        QTRY_VERIFY(shown.app.stack().topAs<POSPage>()->connectionKind() == POSPage::ConnectionKind::Online);
        QQuickItem *dot = Shell::find(state, [](QQuickItem *item) { return item->inherits("QQuickRectangle"); });
        QQuickItem *text = Shell::find(state, [](QQuickItem *item) { return ScreenLayout::isTextItem(item); });
        QVERIFY(dot && text);
        QTRY_COMPARE(Shell::written(text), QCoreApplication::translate("POSPage", "Online"));
        shown.draw();
        const QRectF dotDrawn = sceneRect(dot);
        const QRectF textDrawn = glyphsOf(text, 0, Shell::written(text).size());
        const QString where =
            QStringLiteral("dot %1, \"%2\" %3")
                .arg(ScreenLayout::rectText(dotDrawn), Shell::written(text), ScreenLayout::rectText(textDrawn));
        if (rightToLeft(language))
            QVERIFY2(dotDrawn.left() >= textDrawn.right() + 2, qPrintable(where));
        else
            QVERIFY2(dotDrawn.right() <= textDrawn.left() - 2, qPrintable(where));
    }

    // A cart line's name and amount start beside its picture: right of it
    // in English, left of it in Arabic, where the picture stands.
    void cartLineTextBesideItsPicture_data() { languageRows(); }
    void cartLineTextBesideItsPicture()
    {
        QFETCH(QString, language);
        LanguageInUse inUse(language);
        const bool rtl = rightToLeft(language);
        Shown shown(QStringLiteral("selling, cart panel"));
        QVERIFY(shown.ready(QStringLiteral("selling, cart panel")));
        QQuickItem *name = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((name = shown.w->text(QStringLiteral("Falafel"))), 30000);
        QVERIFY(Popups::waitSettled(shown.w->window));
        // The line: the delegate holding the name and the picture.
        QQuickItem *line = name;
        QQuickItem *picture = nullptr;
        while (line && !picture) {
            line = line->parentItem();
            picture = line ? Shell::find(line,
                                         [](QQuickItem *item) {
                                             return item->inherits("QQuickImage") && qRound(item->width()) == 100;
                                         })
                           : nullptr;
        }
        QVERIFY(picture);
        QQuickItem *amount = Shell::find(line, [](QQuickItem *item) { return item->objectName() == u"lineSubtitle"; });
        QVERIFY(amount);
        shown.draw();
        const QRectF pictureRect = sceneRect(picture);
        const bool pictureAtStart = rtl ? pictureRect.center().x() > sceneRect(line).center().x()
                                        : pictureRect.center().x() < sceneRect(line).center().x();
        QVERIFY2(pictureAtStart, qPrintable(ScreenLayout::rectText(pictureRect)));
        for (QQuickItem *text : {name, amount}) {
            const QRectF drawn = sceneRect(text, ScreenLayout::drawnRect(text));
            const qreal gap = rtl ? pictureRect.left() - drawn.right() : drawn.left() - pictureRect.right();
            QVERIFY2(gap >= 0 && gap <= 16,
                     qPrintable(QStringLiteral("\"%1\" at %2, the picture at %3")
                                    .arg(Shell::written(text), ScreenLayout::rectText(drawn),
                                         ScreenLayout::rectText(pictureRect))));
        }
    }
};

QTEST_MAIN(TestDirections)
#include "tst_directions.moc"
