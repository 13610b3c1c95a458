// The screens of the offscreen platform, as a test chooses them: the ones it
// starts with (a configuration file named in QT_QPA_PLATFORM, set before the
// application object exists) and the ones it has later, as when a screen is
// plugged in or unplugged (the platform's own configuration call).
#pragma once
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <qpa/qplatformnativeinterface.h>

namespace OffscreenScreens {

struct Screen
{
    QString name;
    QRect geometry;
};

inline QJsonObject configuration(const QList<Screen> &screens)
{
    QJsonArray list;
    for (const Screen &screen : screens)
        list.append(QJsonObject{{"name", screen.name},
                                {"x", screen.geometry.x()},
                                {"y", screen.geometry.y()},
                                {"width", screen.geometry.width()},
                                {"height", screen.geometry.height()}});
    return QJsonObject{{"screens", list}};
}

// Before the application object: the offscreen platform starts with these
// screens (the file goes into 'dir').
inline void startWith(const QList<Screen> &screens, const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(configuration(screens)).toJson()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
}

// While running: the screens become these (screens missing from the list
// are unplugged, new ones plugged in). False when the platform cannot.
[[nodiscard]] inline bool set(const QList<Screen> &screens)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    auto setConfiguration =
        native ? reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration")) : nullptr;
    if (!setConfiguration)
        return false;
    setConfiguration(configuration(screens), native);
    return true;
}

} // namespace OffscreenScreens
