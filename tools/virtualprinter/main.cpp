// tarvik-virtual-printer: a receipt printer on 127.0.0.1 that shows every
// receipt it receives as text on standard output.
//   --port N         listen on N (default: any free port, printed at start)
//   --state STATE    answer status requests with ready, paper-out,
//                    cover-open, offline or silent
#include "escposreader.h"
#include "virtualprinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Exits with 2 for an unknown state and 1 when the port is unusable; otherwise runs until the
// event loop ends.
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
    // Ends the process itself after --help or an option it does not know.
    parser.process(app);

    const QMap<QString, VirtualPrinter::State> states = {
        {QStringLiteral("ready"), VirtualPrinter::State::Ready},
        {QStringLiteral("paper-out"), VirtualPrinter::State::PaperOut},
        {QStringLiteral("cover-open"), VirtualPrinter::State::CoverOpen},
        {QStringLiteral("offline"), VirtualPrinter::State::Offline},
        {QStringLiteral("silent"), VirtualPrinter::State::Silent},
    };
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Checked before the lookup below, because value() on a missing key would quietly return a
    // default State, which is Ready.
    if (!states.contains(parser.value(QStringLiteral("state")))) {
        err << "unknown state " << parser.value(QStringLiteral("state")) << Qt::endl;
        return 2;
    }
    bool ok = false;
    // toUInt gives 0 for text such as "abc", and 0 means any free port, so 'ok' has to tell the
    // two apart.
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    VirtualPrinter printer;
    printer.setState(states.value(parser.value(QStringLiteral("state"))));
    // The range test comes before the cast: 65536 would wrap to 0 and open a random port.
    if (!ok || port > 65535 || !printer.listen(quint16(port))) {
        err << "cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port")) << Qt::endl;
        return 1;
    }
    // Asks the printer for the port, since the option may have been 0. Qt::endl flushes, so a
    // program reading the output through a pipe sees it at once.
    out << "listening on 127.0.0.1:" << printer.port() << Qt::endl;
    QObject::connect(&printer, &VirtualPrinter::jobReceived, [&out](const QByteArray &bytes) {
        // The output is grouped by kind, not in the order received: images, drawer pulses, text,
        // then a single cut mark however many cuts there were.
        const EscPosPrintout printout = EscPosReader::read(bytes);
        for (const QSize &image : printout.images)
            out << "[image " << image.width() << "x" << image.height() << " dots]\n";
        for (const int pin : printout.drawerPins)
            out << "[cash drawer, pin " << pin << "]\n";
        for (const QString &line : printout.lines)
            out << "| " << line << '\n';
        if (printout.cuts)
            out << "[cut]\n";
        // Leaves a blank line between receipts and flushes what the '\n' above left buffered.
        out << Qt::endl;
    });
    return app.exec();
}
