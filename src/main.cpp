// Entry: platform set-up, the application root, the QML window, the event loop.
#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "networking/installation.h"
#include "utils/log.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

int main(int argc, char *argv[])
{
    // Qt WebEngine (loaded only for printing) needs a shared GL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvik"));
    Installation::setCurrent(Installation::fromFile(Installation::defaultFilePath()));

    // --self-test: load the main window, render until the shell is up, exit.
    const bool selfTest = application.arguments().contains(QStringLiteral("--self-test"));
    // --first-frame: exit at the first rendered frame (start-up benchmark).
    const bool firstFrameOnly = application.arguments().contains(QStringLiteral("--first-frame"));

    QQuickStyle::setStyle(QStringLiteral("Material"));
    MyApp root(/*deferStart=*/true);
    root.restart();

    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    int qmlWarnings = 0;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &warnings) {
        qmlWarnings += int(warnings.size());
    });
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());

    QObject::connect(window, &QQuickWindow::frameSwapped, &root, [&] {
        if (firstFrameOnly) {
            fputs("first frame\n", stdout);
            fflush(stdout);
            std::_Exit(0);
        }
        if (!selfTest) {
            // The first-route decision may touch the database, the credential
            // store and the network: only after the first frame, never in the
            // self-test.
            root.setFirstFrameShown();
            return;
        }
        auto *shell = window->findChild<QObject *>(QStringLiteral("shell"));
        if (shell && shell->property("status").toInt() == 1 /* Loader.Ready */) {
            QTimer::singleShot(0, &application, [&] {
                if (qmlWarnings > 0)
                    qCCritical(lcTarvik) << "self-test:" << qmlWarnings << "QML warnings";
                QCoreApplication::exit(qmlWarnings > 0 ? 2 : 0);
            });
        } else {
            window->update();
        }
    });

    return QApplication::exec();
}
