#include "receiptlogo.h"
#include "networking/apppaths.h"
#include "networking/httpclient.h"
#include "utils/log.h"
#include "utils/tasks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace ReceiptLogo {

namespace {

QSet<QUrl> &fetching()
{
    static QSet<QUrl> urls;
    return urls;
}

QCoro::Task<> fetch(QUrl source)
{
    fetching().insert(source);
    try {
        HttpClient client;
        const HttpResponse response = co_await client.get(source);
        const QString path = filePath(source);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!QImage::fromData(response.body).isNull() && file.open(QIODevice::WriteOnly)) {
            file.write(response.body);
            file.commit();
        }
    } catch (...) {
        qCInfo(lcTarvik).noquote() << "the receipt logo was not downloaded:" << describeError(std::current_exception());
    }
    fetching().remove(source);
}

} // namespace

QString filePath(const QUrl &source)
{
    const QByteArray name = QCryptographicHash::hash(source.toEncoded(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(AppPaths::imageCacheDir()).filePath(QStringLiteral("receipt-logo/") + QString::fromLatin1(name));
}

QImage cached(const QUrl &source)
{
    // "https://" and the backend address alone name no image.
    if (!source.isValid() || source.path().isEmpty() || source.path() == u"/" || AppPaths::imageCacheDir().isEmpty())
        return {};
    QImage logo(filePath(source));
    if (logo.isNull() && !fetching().contains(source))
        Tasks::detach(fetch(source), QStringLiteral("receipt logo"));
    return logo;
}

} // namespace ReceiptLogo
