// Shared by the benchmarks that show the selling screen in a window: the
// backend on 127.0.0.1 that serves the tiles' pictures (and answers the
// connection check), its address stored as the client stores it, and the
// test of a grid whose tiles are all drawn.
#pragma once
#include "loopbackserver.h"
#include "possupport.h"

#include "networking/offlinedata.h"
#include "networking/prefkey.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <array>
#include <csignal>
#include <string>

namespace TillBench {

// The backend of the run: "/media/products/<n>.jpg" is a picture (eight
// different ones, 400 x 400 JPEG), anything else 404 (the connection check
// takes any answer below 500 as the backend being there).
class PictureServer
{
public:
    PictureServer()
    {
        // A client that lets go of a picture half sent must not end the run.
        std::signal(SIGPIPE, SIG_IGN);
        for (size_t i = 0; i < m_pictures.size(); ++i)
            m_pictures[i] = picture(int(i));
        m_server.Get(R"(/media/products/(\d+)\.jpg)", [this](const httplib::Request &request, httplib::Response &res) {
            const std::string &picture = m_pictures[std::stoul(request.matches[1]) % m_pictures.size()];
            res.set_header("Cache-Control", "max-age=31536000");
            res.set_content(picture, "image/jpeg");
        });
        m_server.start();
    }
    [[nodiscard]] int port() const { return m_server.port(); }
    [[nodiscard]] QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

private:
    static std::string picture(int variant)
    {
        QImage image(400, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 400, 400);
        gradient.setColorAt(0, QColor::fromHsv(variant * 45, 160, 230));
        gradient.setColorAt(1, QColor::fromHsv((variant * 45 + 90) % 360, 200, 120));
        painter.fillRect(image.rect(), gradient);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPoint(200, 200), 60 + variant * 10, 60 + variant * 10);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", 85))
            qFatal("cannot make a JPEG");
        return bytes.toStdString();
    }

    std::array<std::string, 8> m_pictures;
    LoopbackServer m_server; // last: it stops before the pictures go
};

// The backend's address, outlet and token stored as after a login.
inline void storeBackend(const PictureServer &server)
{
    const auto store = [](QString host) -> QCoro::Task<> {
        co_await OfflineData::addOfflineData(PrefKey::url, host);
        co_await OfflineData::addOfflineData(PrefKey::outlet, QStringLiteral("1"));
        co_await OfflineData::addOfflineData(PrefKey::token, QStringLiteral("bench-token"));
    };
    PosBench::run(store(server.host()));
}

// An installation whose pictures (tiles and cart lines) come from 'server'.
inline Installation withPictures(Installation installation, const PictureServer &server)
{
    installation.imageUrl = QStringLiteral("http://") + server.host();
    return installation;
}

// Every image under 'item' is loaded and every text is set.
inline bool drawnWhole(const QQuickItem *item)
{
    if (!item->isVisible())
        return true;
    if (item->inherits("QQuickImage") && item->property("status").toInt() != 1 /* Image.Ready */)
        return false;
    if (item->inherits("QQuickText") && item->property("text").toString().isEmpty())
        return false;
    const QList<QQuickItem *> children = item->childItems();
    return std::all_of(children.begin(), children.end(), drawnWhole);
}

// The grid shows at least 'wanted' tiles, and each tile in its view has
// its texts and its picture.
inline bool tilesDrawn(const QQuickItem *grid, int wanted)
{
    if (!grid || !grid->isVisible())
        return false;
    const auto *content = grid->property("contentItem").value<QQuickItem *>();
    const qreal top = grid->property("contentY").toReal();
    const qreal bottom = top + grid->height();
    int shown = 0;
    for (const QQuickItem *cell : content->childItems()) {
        if (!cell->isVisible() || cell->y() + cell->height() <= top || cell->y() >= bottom)
            continue;
        if (!drawnWhole(cell))
            return false;
        ++shown;
    }
    return shown >= wanted;
}

// The item of 'root' (or below it) with this objectName.
inline QQuickItem *named(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = named(child, name))
            return found;
    return nullptr;
}

} // namespace TillBench
