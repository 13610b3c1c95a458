#include "receiptlogo.h"
#include "model/offthread.h"
#include "networking/apppaths.h"
#include "networking/httpclient.h"
#include "utils/log.h"
#include "utils/tasks.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QSet>

namespace ReceiptLogo {

namespace {

QString key(const QUrl &source, int dots)
{
    return source.toString() + u'@' + QString::number(dots);
}

QSet<QString> &fetching()
{
    static QSet<QString> keys;
    return keys;
}

// Logos in their receipt form, read once per run.
QHash<QString, QImage> &kept()
{
    static QHash<QString, QImage> images;
    return images;
}

QCoro::Task<> fetch(QUrl source, int dots)
{
    const QString name = key(source, dots);
    fetching().insert(name);
    try {
        HttpClient client;
        const HttpResponse response = co_await client.get(source);
        const QByteArray body = response.body;
        const auto make = [body, dots] { return prepare(body, dots); };
        const QImage logo = co_await OffThread::run(make);
        const QString path = filePath(source, dots);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!logo.isNull() && file.open(QIODevice::WriteOnly) && logo.save(&file, "PNG") && file.commit())
            kept().insert(name, logo);
    } catch (...) {
        qCInfo(lcTarvik).noquote() << "the receipt logo was not downloaded:" << describeError(std::current_exception());
    }
    fetching().remove(name);
}

} // namespace

QImage prepare(const QByteArray &encoded, int dots)
{
    if (encoded.size() > kMaxBytes) {
        qCInfo(lcTarvik) << "the receipt logo has" << encoded.size() << "bytes; at most" << kMaxBytes << "are printed";
        return {};
    }
    QBuffer buffer;
    buffer.setData(encoded);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide) {
        qCInfo(lcTarvik) << "the receipt logo is" << size << "; at most" << kMaxSide << "pixels a side are printed";
        return {};
    }
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QImage scaled = image.width() > dots || image.height() > kMaxHeight
        ? image.scaled(dots, kMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    // Transparent parts print as paper.
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, scaled);
    return flat.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
}

QString filePath(const QUrl &source, int dots)
{
    const QByteArray name = QCryptographicHash::hash(source.toEncoded(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(AppPaths::imageCacheDir())
        .filePath(QStringLiteral("receipt-logo/%1-%2.png").arg(QString::fromLatin1(name)).arg(dots));
}

QImage cached(const QUrl &source, int dots)
{
    // "https://" and the backend address alone name no image.
    if (!source.isValid() || source.path().isEmpty() || source.path() == u"/" || AppPaths::imageCacheDir().isEmpty())
        return {};
    const QString name = key(source, dots);
    if (const auto found = kept().constFind(name); found != kept().cend())
        return *found;
    // Kept by an earlier run: a small black-and-white image.
    QImage logo(filePath(source, dots));
    if (!logo.isNull()) {
        logo = logo.convertToFormat(QImage::Format_Mono, Qt::MonoOnly);
        kept().insert(name, logo);
        return logo;
    }
    if (!fetching().contains(name))
        Tasks::detach(fetch(source, dots), QStringLiteral("receipt logo"));
    return {};
}

} // namespace ReceiptLogo
