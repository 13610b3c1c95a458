// tarvik-virtual-printer: a receipt printer on 127.0.0.1 that shows every
// receipt it receives as text on standard output.
//   --port N         listen on N (default: any free port, printed at start)
//   --state STATE    answer status requests with ready, paper-out,
//                    cover-open, offline or silent
//   --images DIR     also keep each receipt printed as an image, as
//                    DIR/receipt-N.png (the bands one under the other)
#include "escposreader.h"
#include "virtualprinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A receipt printer on 127.0.0.1 that prints receipts as text."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("port"), QStringLiteral("Port to listen on."), QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("state"), QStringLiteral("ready, paper-out, cover-open, offline or silent."),
                      QStringLiteral("STATE"), QStringLiteral("ready")});
    parser.addOption(
        {QStringLiteral("images"), QStringLiteral("Keep receipts printed as images in DIR."), QStringLiteral("DIR")});
    parser.process(app);
    const QString images = parser.value(QStringLiteral("images"));
    if (!images.isEmpty() && !QDir().mkpath(images)) {
        QTextStream(stderr) << "cannot make " << images << Qt::endl;
        return 1;
    }

    const QMap<QString, VirtualPrinter::State> states = {
        {QStringLiteral("ready"), VirtualPrinter::State::Ready},
        {QStringLiteral("paper-out"), VirtualPrinter::State::PaperOut},
        {QStringLiteral("cover-open"), VirtualPrinter::State::CoverOpen},
        {QStringLiteral("offline"), VirtualPrinter::State::Offline},
        {QStringLiteral("silent"), VirtualPrinter::State::Silent},
    };
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!states.contains(parser.value(QStringLiteral("state")))) {
        err << "unknown state " << parser.value(QStringLiteral("state")) << Qt::endl;
        return 2;
    }
    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    VirtualPrinter printer;
    printer.setState(states.value(parser.value(QStringLiteral("state"))));
    if (!ok || port > 65535 || !printer.listen(quint16(port))) {
        err << "cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port")) << Qt::endl;
        return 1;
    }
    out << "listening on 127.0.0.1:" << printer.port() << Qt::endl;
    int receipts = 0;
    QObject::connect(&printer, &VirtualPrinter::jobReceived, [&out, &images, &receipts](const QByteArray &bytes) {
        const EscPosPrintout printout = EscPosReader::read(bytes);
        for (const QSize &image : printout.images)
            out << "[image " << image.width() << "x" << image.height() << " dots]\n";
        if (!images.isEmpty() && !printout.rasters.isEmpty()) {
            const QString path = QDir(images).filePath(QStringLiteral("receipt-%1.png").arg(++receipts));
            if (EscPosReader::stacked(printout.rasters).save(path))
                out << "[kept as " << path << "]\n";
        }
        for (const int pin : printout.drawerPins)
            out << "[cash drawer, pin " << pin << "]\n";
        for (const QString &line : printout.lines)
            out << "| " << line << '\n';
        if (printout.cuts)
            out << "[cut]\n";
        out << Qt::endl;
    });
    return app.exec();
}
