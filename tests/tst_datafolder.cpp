// The data folder: a folder and files private to their user.
#include "checkoutfixture.h"

#include "model/ordermodel.h"
#include "networking/apppaths.h"
#include "networking/installation.h"
#include "networking/offlinedata.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace Checkout;

namespace {

// "700", "644": the permission bits of a path.
QString mode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QString::number(info.st_mode & 07777, 8);
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    // What the client writes is its user's alone: the folder it makes, the
    // database with its journal files, the order store, the preferences.
    void newFilesArePrivate()
    {
        TestEnv env;
        const QString dir = env.dataDir() + QStringLiteral("/made/by/the/client");
        Installation installation = Installation::current();
        installation.dataDir = dir;
        Installation::setCurrent(installation);

        env.storeCompany();
        TestEnv::wait(OfflineData::flush());
        env.setOnline(false);
        addExampleCart();
        QVERIFY(TestEnv::wait(OrderModel::placeOrder(QStringLiteral("0"), QString(), QStringLiteral("Master"),
                                                     QStringLiteral("30"), 0, 0.0,
                                                     QStringLiteral("DISCOUNT_BY_PERCENTAGE"), QStringLiteral("Cash"),
                                                     25.5, 26.5, 1.0)));

        QCOMPARE(mode(dir), QStringLiteral("700"));
        for (const char *name : {"demodb", "demodb-wal", "demodb-shm", "order.json", "preferences.ini"})
            QCOMPARE(mode(dir + u'/' + QLatin1String(name)), QStringLiteral("600"));
    }
};

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
