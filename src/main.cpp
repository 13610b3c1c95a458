// Entry: platform set-up, the application root, the QML window, the event loop.
#include "app/customerdisplaywindow.h"
#include "app/language.h"
#include "app/myapp.h"
#include "model/printing/kitchentickets.h"
#include "model/printing/receiptprinting.h"
#include "app/qmlsetup.h"
#include "app/windowplacement.h"
#include "networking/apppaths.h"
#include "networking/datafolderlock.h"
#include "networking/installation.h"
#include "utils/errors.h"
#include "utils/log.h"
#include "model/printing/receiptprinterloader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

namespace {

// The options of the executable.
struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    // Load the main window, render until the shell is up, check that receipt
    // printing can be loaded, exit (0, or non-zero with the reason logged).
    QCommandLineOption selfTest{QStringLiteral("self-test"),
                                QStringLiteral("Load the main window and the receipt printing library, then exit.")};
    // Exit at the first rendered frame (start-up benchmark).
    QCommandLineOption firstFrame{QStringLiteral("first-frame"),
                                  QStringLiteral("Exit when the first frame is shown (start-up benchmark).")};
    // Full screen with no frame, as kiosk tills run (the setting fullScreen).
    QCommandLineOption fullScreen{QStringLiteral("fullscreen"),
                                  QStringLiteral("Open full screen with no frame, as a kiosk till runs.")};

    CommandLine()
    {
        parser.setApplicationDescription(
            QStringLiteral("Tarvik POS, point-of-sale client for restaurants and counter outlets."));
        // Qt's own options are single-dash words (-platform, -reverse): never
        // read them as bundles of one-letter options ("-reverse" is not -v).
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(selfTest);
        parser.addOption(firstFrame);
        parser.addOption(fullScreen);
    }

    // True when only help or the version is asked for: those are answered
    // before the window system is reached, so they work without a display.
    static bool asksHelpOrVersion(int argc, char *argv[])
    {
        CommandLine line;
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        // Qt's own options (-platform …) are unknown here and not an error yet.
        (void)line.parser.parse(arguments);
        return line.parser.isSet(line.help) || line.parser.isSet(line.version)
            || line.parser.isSet(QStringLiteral("help-all"));
    }
};

// Says that the client cannot start because its data folder cannot be
// used, and why (in the log), in a message box that closes itself after a
// while. Exit code for the caller of main.
int refuseToStart(const QString &dir, const QString &why)
{
    qCCritical(lcTarvik).noquote() << "the data folder cannot be used:" << why;
    const QString refusal =
        QCoreApplication::translate("main",
                                    "Tarvik POS cannot start: its data folder %1 cannot be written. Free some "
                                    "space on the disk, or have the folder made writable, then start it again.")
            .arg(dir);
    fprintf(stderr, "%s\n", qPrintable(refusal));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tarvik POS"), refusal, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    QTimer::singleShot(std::chrono::seconds(60), &box, &QMessageBox::accept); // a bounded wait
    box.exec();
    return 1;
}

// This copy owns the data folder from here on: nothing of the folder is read
// before, and a second copy on the same folder ends here without touching
// it (after asking the running copy to show its window, or saying plainly
// that it runs). A folder that cannot be made or locked (a full disk, no
// permission) is refused: without the lock a second copy could start on
// the same folder. Exit code for the caller of main, or -1 to go on.
int ownDataFolder(std::unique_ptr<DataFolderLock> &lock)
{
    QString dir;
    try {
        dir = AppPaths::dataDir();
    } catch (const TarvikError &e) {
        return refuseToStart(Installation::current().dataDir, e.message());
    }
    lock = std::make_unique<DataFolderLock>(dir);
    switch (lock->take()) {
    case DataFolderLock::Taken:
        AppPaths::makePrivate(dir);
        return -1;
    case DataFolderLock::Failed:
        return refuseToStart(dir, lock->failure());
    case DataFolderLock::Held:
        break;
    }
    const QString running = QCoreApplication::translate("main", "Tarvik POS is already running");
    if (lock->askToShow()) {
        fprintf(stderr, "%s: its window was brought to the front\n", qPrintable(running));
        return 0;
    }
    fprintf(stderr, "%s\n", qPrintable(running));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvik POS"), running, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    QTimer::singleShot(std::chrono::seconds(20), &box, &QMessageBox::accept); // a bounded wait
    box.exec();
    return 1;
}

// Brings the window to the front when a second copy asks for it, as far as
// the window system lets a program do that.
void showOnRequest(DataFolderLock *lock, QQuickWindow *window)
{
    if (!lock)
        return;
    QObject::connect(lock, &DataFolderLock::showRequested, window, [window] {
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVIK_APP_ID));
    if (CommandLine::asksHelpOrVersion(argc, argv)) {
        QCoreApplication console(argc, argv);
        CommandLine().parser.process(console); // prints and exits
        return 0;
    }

    // Qt WebEngine (loaded only for printing) needs a shared GL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    CommandLine commandLine;
    commandLine.parser.process(application); // an unknown option ends here with a message
    const bool selfTest = commandLine.parser.isSet(commandLine.selfTest);
    const bool firstFrameOnly = commandLine.parser.isSet(commandLine.firstFrame);
    Installation::setCurrent(Installation::fromFiles(Installation::filePaths()));
    Language::use(Installation::current().language);
    // The self-test and the start-up benchmark read no data.
    std::unique_ptr<DataFolderLock> folderLock;
    if (!selfTest && !firstFrameOnly) {
        if (const int code = ownDataFolder(folderLock); code >= 0)
            return code;
    }

    QQuickStyle::setStyle(QStringLiteral("Material"));
    MyApp root(/*deferStart=*/true);
    root.restart();
    if (!selfTest && !firstFrameOnly) {
        // The printers' settings are checked against the print server and
        // the catalogue; the kitchen tickets the last run left print now.
        ReceiptPrinting::checkAtStart();
        KitchenTickets::checkAtStart();
    }

    QQmlApplicationEngine engine;
    QmlSetup::configure(engine);
    int qmlWarnings = 0;
    QObject::connect(&engine, &QQmlEngine::warnings,
                     [&](const QList<QQmlError> &warnings) { qmlWarnings += int(warnings.size()); });
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const Installation &installation = Installation::current();
    WindowPlacement::show(window,
                          {installation.screen,
                           installation.fullScreen || commandLine.parser.isSet(commandLine.fullScreen),
                           installation.customerDisplay == CustomerDisplayWindow::kOwnWindow});
    showOnRequest(folderLock.get(), window);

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
                if (qmlWarnings > 0) {
                    qCCritical(lcTarvik) << "self-test:" << qmlWarnings << "QML warnings";
                    QCoreApplication::exit(2);
                } else if (!ReceiptPrinterLoader::instance()) {
                    qCCritical(lcTarvik) << "self-test: the receipt printing library cannot be loaded";
                    QCoreApplication::exit(3);
                } else {
                    QCoreApplication::exit(0);
                }
            });
        } else {
            window->update();
        }
    });

    const int code = QApplication::exec();
    QmlSetup::tearDown(engine);
    return code;
}
