// The outlet list: download by company code into tbl_outlet, the offline
// copy, the outlet screen's states, grid columns and the choice of outlet.
#include "accessfixture.h"
#include "testenv.h"

#include "app/myapp.h"
#include "model/outlet/outletmodel.h"
#include "utils/errors.h"
#include "view/login/loginpage.h"
#include "view/outlet/outletpage.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Access;

namespace {

// The ids 3, 1, 12 are in neither numeric nor text order, so a result that was sorted on the way
// would not match. Harbour's null address is the case for a missing optional field.
Json threeOutlets()
{
    return Json::array({{{"id", 3}, {"name", "Corner"}, {"address", "3 Corner"}},
                        {{"id", 1}, {"name", "Main Street"}, {"address", "1 Main Street"}},
                        {{"id", 12}, {"name", "Harbour"}, {"address", nullptr}}});
}

// Comparing the ids as one list checks the count, the order and the text form together.
QStringList ids(const QList<Outlets> &outlets)
{
    QStringList result;
    for (const Outlets &outlet : outlets)
        result << outlet.id;
    return result;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for its namesake. A new TestEnv has to start with no stored outlets:
// offlineBeforeAnyLoadFails runs after tests that have filled the table.
class TestOutlets : public QObject
{
    Q_OBJECT

private slots:
    void onlineListIsStoredInOrder()
    {
        TestEnv env;
        // Unless the code is encoded in the query, the ampersand would end the parameter and the
        // server would see company_code as just "A".
        env.storeCompany(QStringLiteral(""), QStringLiteral("A&B co"));
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, threeOutlets());
        const QList<Outlets> outlets = TestEnv::wait(OutletModel::getOutlet());
        QCOMPARE(ids(outlets), (QStringList{"3", "1", "12"}));
        // A JSON null arrives as an absent address, not as an empty string.
        QCOMPARE(outlets[2].address, std::nullopt);
        // Sorting by the autoincrement key gives the order of insertion, so this checks that rows
        // went in as the server listed them. The ids are text in the model but must be integers in
        // the table.
        QCOMPARE(env.sql("SELECT id, typeof(id), name, address FROM tbl_outlet ORDER BY tbl_outlet_id"),
                 (QList<QStringList>{{"3", "integer", "Corner", "3 Corner"},
                                     {"1", "integer", "Main Street", "1 Main Street"},
                                     {"12", "integer", "Harbour", "NULL"}}));
        const RecordedRequest request = env.backend().requests().constFirst();
        QCOMPARE(request.queryValue(QStringLiteral("company_code")), QStringLiteral("A&B co"));
        // The outlet list is requested without a token.
        QVERIFY(!request.hasHeader(QStringLiteral("Authorization")));
    }

    void tableIsDeclaredAsItsColumnList()
    {
        TestEnv env;
        TestEnv::wait(OutletModel::createOutlet());
        // SQLite keeps the column part of the statement as it was written, so a changed space or
        // type name fails here. Any declared type that contains "INT" gets integer affinity, which
        // is why id holds integers under this spelling.
        QCOMPARE(env.sql("SELECT sql FROM sqlite_master WHERE name = 'tbl_outlet'").constFirst().constFirst(),
                 QStringLiteral("CREATE TABLE tbl_outlet ( tbl_outlet_id  INTEGER PRIMARY KEY autoincrement,"
                                "id INTERGER  NULL,name TEXT  NULL,address TEXT  NULL )"));
    }

    void repeatedLoadsKeepOneRowPerOutlet()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, threeOutlets());
        TestEnv::wait(OutletModel::getOutlet());
        TestEnv::wait(OutletModel::getOutlet());
        // Two loads that only appended would leave 6 rows.
        QCOMPARE(env.sql("SELECT COUNT(*) FROM tbl_outlet").constFirst().constFirst(), QStringLiteral("3"));
    }

    void offlineReadsTheStoredCopy()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, threeOutlets());
        const QList<Outlets> online = TestEnv::wait(OutletModel::getOutlet());
        env.setOnline(false);
        // The online load has already logged a request; without clearing the log, the count below
        // could not show that the offline read sends none.
        env.backend().clearLog();
        QCOMPARE(TestEnv::wait(OutletModel::getOutlet()), online);
        QCOMPARE(env.backend().requests().size(), 0);
    }

    void offlineBeforeAnyLoadFails()
    {
        TestEnv env;
        env.storeCompany();
        env.setOnline(false);
        // With nothing stored, being offline is an error for the caller and not an empty list, so
        // the page can tell Failed from Empty.
        QVERIFY_THROWS_EXCEPTION(TarvikError, TestEnv::wait(OutletModel::getOutlet()));
    }

    // An entry of the wrong shape ends the load with the outlets before it.
    void badEntryKeepsTheOnesBefore_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("numeric name") << QByteArray(R"({"id":9,"name":5,"address":"x"})");
        QTest::newRow("list address") << QByteArray(R"({"id":9,"name":"n","address":[]})");
        QTest::newRow("null id") << QByteArray(R"({"id":null,"name":"n","address":"a"})");
        // The raw string includes the quotes, so this entry is valid JSON of type string and not a
        // parse error.
        QTest::newRow("not an object") << QByteArray(R"("outlet")");
    }
    void badEntryKeepsTheOnesBefore()
    {
        QFETCH(QByteArray, bad);
        TestEnv env;
        env.storeCompany();
        Json list = threeOutlets();
        // The bad entry lands between ids 1 and 12. Harbour is valid but comes after it, so it
        // must be missing from the result as well.
        list.insert(list.begin() + 2, Json::parse(bad.toStdString()));
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, list);
        QCOMPARE(ids(TestEnv::wait(OutletModel::getOutlet())), (QStringList{"3", "1"}));
        // The rows written before the bad entry stay in the table; the load is not rolled back.
        QCOMPARE(env.sql("SELECT id FROM tbl_outlet ORDER BY tbl_outlet_id"), (QList<QStringList>{{"3"}, {"1"}}));
    }

    // A failure status or an answer that is no list: nothing listed, the
    // stored copy stays.
    void failedDownloadListsNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // None of these rows throws: the caller gets an empty list, unlike an offline load with no
        // stored copy.
        QTest::newRow("500") << 500 << QByteArray();
        QTest::newRow("204") << 204 << QByteArray();
        QTest::newRow("html with 200") << 200 << QByteArray("<html></html>");
        QTest::newRow("null with 200") << 200 << QByteArray("null");
    }
    void failedDownloadListsNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, threeOutlets());
        // This first load fills the table with the 3 rows that the failed one must leave alone.
        TestEnv::wait(OutletModel::getOutlet());
        // Scripting the same method and path again replaces the earlier answer.
        env.backend().on(QStringLiteral("GET"), kOutletList, status, body);
        QCOMPARE(TestEnv::wait(OutletModel::getOutlet()).size(), 0);
        QCOMPARE(env.sql("SELECT COUNT(*) FROM tbl_outlet").constFirst().constFirst(), QStringLiteral("3"));
    }

    void columnCount_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("columns");
        // Four columns need both a width greater than the height and a width above 700; anything
        // else gives two. So 800 x 600 gives 4, while 800 x 1200 fails the first condition and 650
        // x 400 the second.
        QTest::newRow("800 landscape") << 800.0 << 600.0 << 4;
        QTest::newRow("800 portrait") << 800.0 << 1200.0 << 2;
        QTest::newRow("650 landscape") << 650.0 << 400.0 << 2;
        // The limit itself is excluded: 700 still gives 2 and 701 is the first width to give 4.
        QTest::newRow("exactly 700 landscape") << 700.0 << 400.0 << 2;
        QTest::newRow("701 landscape") << 701.0 << 400.0 << 4;
        // Equal sides do not count as landscape, however wide the page is.
        QTest::newRow("square") << 900.0 << 900.0 << 2;
    }
    void columnCount()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(int, columns);
        QCOMPARE(OutletPage::columnCount(width, height), columns);
    }

    void pageStates_data()
    {
        // clang-format off
        QTest::addColumn<bool>("online");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<OutletPage::State>("state");
        QTest::newRow("loaded") << true << QByteArray::fromStdString(threeOutlets().dump()) << OutletPage::State::Loaded;
        QTest::newRow("empty list") << true << QByteArray("[]") << OutletPage::State::Empty;
        // The body plays no part in this row, as the failure comes from being offline with nothing
        // stored.
        QTest::newRow("offline before any load") << false << QByteArray("[]") << OutletPage::State::Failed;
        // clang-format on
    }
    void pageStates()
    {
        QFETCH(bool, online);
        QFETCH(QByteArray, body);
        QFETCH(OutletPage::State, state);
        TestEnv env;
        env.storeCompany();
        env.setOnline(online);
        env.backend().on(QStringLiteral("GET"), kOutletList, 200, body);
        MyApp app;
        auto *page = new OutletPage(app);
        // Attached before the load starts, the tester checks the model's signals and indexes while
        // the rows come in, and reports a breach as a test failure.
        QAbstractItemModelTester tester(page->outlets(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        app.stack().clearAndShow(page);
        // Showing the page starts the load, but the answer can only be handled once the event loop
        // runs, which first happens in the QTRY_COMPARE below.
        QCOMPARE(page->state(), OutletPage::State::Loading);
        QTRY_COMPARE(page->state(), state);
        if (state == OutletPage::State::Loaded) {
            QAbstractItemModel *model = page->outlets();
            QCOMPARE(model->rowCount(), 3);
            QCOMPARE(model->index(0, 0).data(OutletListModel::NameRole), QStringLiteral("Corner"));
            // A missing address shows as a single space.
            QCOMPARE(model->index(2, 0).data(OutletListModel::AddressRole), QStringLiteral(" "));
        }
    }

    void refreshLoadsAgain()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, threeOutlets());
        MyApp app;
        auto *page = new OutletPage(app);
        app.stack().clearAndShow(page);
        QTRY_COMPARE(page->state(), OutletPage::State::Loaded);
        // The empty answer is scripted only after Loaded is reached; any earlier and the first
        // load could receive it.
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, Json::array());
        page->refresh();
        QTRY_COMPARE(page->state(), OutletPage::State::Empty);
        QCOMPARE(page->outlets()->rowCount(), 0);
    }

    // Only the latest of overlapping loads is shown.
    void lateAnswerOfEarlierLoadIsDropped()
    {
        TestEnv env;
        env.storeCompany();
        // The queued response is used once and before the standing one. The first load therefore
        // gets three outlets after 400 ms, and the refresh gets the empty list at once.
        env.backend().queue(QStringLiteral("GET"), kOutletList,
                            FakeResponse{.status = 200,
                                         .body = QByteArray::fromStdString(threeOutlets().dump()),
                                         .delayMs = 400,
                                         .headers = {}});
        env.backend().on(QStringLiteral("GET"), kOutletList, 200, "[]");
        MyApp app;
        auto *page = new OutletPage(app);
        app.stack().clearAndShow(page);
        // The first load holds the late answer before the second one starts.
        QTRY_COMPARE(env.backend().count(QStringLiteral("GET"), kOutletList), 1);
        page->refresh();
        // Empty can only come from the second load, since the first one's answer would lead to
        // Loaded.
        QTRY_COMPARE(page->state(), OutletPage::State::Empty);
        // Long enough for the late answer to arrive, and be dropped.
        QTest::qWait(600);
        QCOMPARE(page->state(), OutletPage::State::Empty);
    }

    void resizeLoadsAgainOnce()
    {
        TestEnv env;
        env.storeCompany();
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, threeOutlets());
        MyApp app;
        auto *page = new OutletPage(app);
        app.stack().clearAndShow(page);
        // The first size given to the page must not cause a second load; the count of 1 below
        // checks this.
        page->resized(800, 600);
        QTRY_COMPARE(page->state(), OutletPage::State::Loaded);
        QCOMPARE(env.backend().count(QStringLiteral("GET"), kOutletList), 1);
        // These 19 sizes must merge into one further load. Each of them gives four columns, so the
        // reload follows from the resize and not from a change in the column count.
        for (int width = 801; width < 820; ++width)
            page->resized(width, 600);
        QTRY_COMPARE(env.backend().count(QStringLiteral("GET"), kOutletList), 2);
        // The wait leaves time for a surplus third request to show up before the count is checked
        // again.
        QTest::qWait(400);
        QCOMPARE(env.backend().count(QStringLiteral("GET"), kOutletList), 2);
    }

    void choosingStoresIdAndOpensLogin()
    {
        TestEnv env;
        // The stored outlet differs from the one chosen below, so reading 12 shows that it was
        // overwritten.
        env.storeCompany(QStringLiteral("1"));
        env.backend().onJson(QStringLiteral("GET"), kOutletList, 200, threeOutlets());
        MyApp app;
        auto *page = new OutletPage(app);
        app.stack().clearAndShow(page);
        QTRY_COMPARE(page->state(), OutletPage::State::Loaded);
        // The argument is a row and not an id: row 2 is Harbour, whose id is 12.
        page->choose(2);
        QTRY_VERIFY(app.stack().topAs<LoginPage>());
        QCOMPARE(env.read("outlet"), QStringLiteral("12"));
        // The login page goes on top of the outlet page instead of replacing it, so going back
        // returns to the same page object.
        QCOMPARE(app.stack().depth(), 2);
        app.stack().back();
        QCOMPARE(app.stack().top(), page);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestOutlets)
#include "tst_outlets.moc"
