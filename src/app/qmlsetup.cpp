#include "qmlsetup.h"
#include "networking/apppaths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

// Network access of the QML engine (product and cart images): every manager
// keeps its answers in a disk cache, so an image is downloaded once and then
// read from disk, also in later runs. The engine asks for managers from its
// loader threads; each gets its own cache object over the same directory.
class CachingNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit CachingNetworkFactory(QString directory)
        : m_directory(std::move(directory))
    {
    }

    QNetworkAccessManager *create(QObject *parent) override
    {
        auto *manager = new QNetworkAccessManager(parent);
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        if (!m_directory.isEmpty()) {
            auto *cache = new QNetworkDiskCache(manager);
            cache->setCacheDirectory(m_directory);
            cache->setMaximumCacheSize(kMaximumCacheSize);
            manager->setCache(cache);
        }
        return manager;
    }

private:
    static constexpr qint64 kMaximumCacheSize = 200LL * 1024 * 1024;
    const QString m_directory;
};

} // namespace

namespace QmlSetup {

void configure(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The engine takes no ownership of the factory: it goes with the engine.
    auto *factory = new CachingNetworkFactory(AppPaths::imageCacheDir());
    engine.setNetworkAccessManagerFactory(factory);
    QObject::connect(&engine, &QObject::destroyed, [factory] { delete factory; });
}

void tearDown(QQmlApplicationEngine &engine)
{
    for (QObject *root : engine.rootObjects()) {
        auto *window = qobject_cast<QQuickWindow *>(root);
        if (!window)
            continue;
        // Deleting one item may delete another (its QObject children); the
        // popups' overlay stays, the popups leave it as they are deleted.
        QList<QPointer<QQuickItem>> items;
        for (QQuickItem *item : window->contentItem()->childItems())
            items.append(item);
        for (const QPointer<QQuickItem> &item : items)
            if (item && !item->inherits("QQuickOverlay"))
                delete item.data();
        // Views hand their delegates to deleteLater(): let them go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The deleted images' pixmaps stay in Qt Quick's pixmap cache, and
        // with them the textures made for this window: the software
        // renderer frees such a texture only when its pixmap goes, at a
        // later frame. Empty the cache while a frame can still come.
        window->releaseResources();
        if (!window->isExposed())
            continue; // a hidden window renders nothing more
        QEventLoop rendered;
        QObject::connect(window, &QQuickWindow::frameSwapped, &rendered, &QEventLoop::quit);
        QTimer::singleShot(1000, &rendered, &QEventLoop::quit);
        window->update();
        rendered.exec();
    }
}

} // namespace QmlSetup
