// A till whose receipt printer fails, for the test of kept receipts across
// a kill or a restart:
//
//   receiptfault DATADIR keep READY OUT [--quit]
//       prints the example receipt on READY (a printer address), then the
//       same receipt on OUT, which cannot print it, so it is kept; says
//       "kept N" and waits to be killed (with --quit: ends as a till is
//       closed).
//   receiptfault DATADIR again PRINTER
//       starts as the client does (the kept receipts read again), says
//       "loaded N", taps "Print Again" on PRINTER, says "state S" and
//       "kept N".
//   receiptfault DATADIR dismiss
//       starts, says "loaded N", taps "Dismiss", says "kept N".
#include "model/printing/receiptprinting.h"
#include "networking/installation.h"
#include "utils/tasks.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

void usePrinter(const QString &address)
{
    Installation installation = Installation::current();
    installation.receiptPrinter = address;
    Installation::setCurrent(installation);
}

Order exampleOrder()
{
    Order order;
    order.invoiceNumber = QStringLiteral("2026-12-16 12:30:00.000");
    order.receipt = QStringLiteral("Fault till 000042");
    order.invoiceDate = QStringLiteral("2026-12-16 12:30");
    order.payType = QStringLiteral("Card");
    order.grossTotal = QStringLiteral("25.50");
    order.vatAmount = QStringLiteral("1.00");
    order.discount = QStringLiteral("0.00");
    order.netTotal = QStringLiteral("26.50");
    OrderProduct line;
    line.lineNumber = 1;
    line.name = QStringLiteral("Falafel wrap");
    line.quantity = 2;
    line.subtotal = QStringLiteral("25.50");
    line.total = QStringLiteral("25.50");
    order.lines << line;
    return order;
}

QByteArray count(const char *what, int n)
{
    return QByteArray(what) + ' ' + QByteArray::number(n);
}

QCoro::Task<> loaded()
{
    ReceiptPrinting *printing = ReceiptPrinting::instance();
    co_await printing->loadKept();
    say(count("loaded", printing->keptCount()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.info=false"));
    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.dataDir = QString::fromLocal8Bit(argv[1]);
    installation.keychainService = QStringLiteral("Tarvik POS fault test");
    installation.receiptRollMm = 80;
    installation.connectTimeoutMs = 5000;
    installation.idleTimeoutMs = 5000;
    Installation::setCurrent(installation);
    ReceiptPrinting *printing = ReceiptPrinting::instance();
    const QByteArray mode = argv[2];

    if (mode == "keep" && argc >= 5) {
        usePrinter(QString::fromLocal8Bit(argv[3]));
        const PrinterState first = QCoro::waitFor(printing->printOrder(exampleOrder(), false));
        usePrinter(QString::fromLocal8Bit(argv[4]));
        const PrinterState second = QCoro::waitFor(printing->printOrder(exampleOrder(), false));
        say(QByteArray("printed ") + (first == PrinterState::Ready ? "yes" : "no") + " then "
            + (second == PrinterState::Ready ? "yes" : "no"));
        say(count("kept", printing->keptCount()));
        if (argc >= 6 && QByteArray(argv[5]) == "--quit")
            return Tasks::finish(std::chrono::seconds(30)) ? 0 : 4;
        return app.exec(); // until it is killed
    }
    if (mode == "again" && argc >= 4) {
        usePrinter(QString::fromLocal8Bit(argv[3]));
        QCoro::waitFor(loaded());
        const PrinterState state = QCoro::waitFor(printing->printAgain());
        say(QByteArray("state ") + (state == PrinterState::Ready ? "ready" : "failed"));
        say(count("kept", printing->keptCount()));
        return Tasks::finish(std::chrono::seconds(30)) ? 0 : 4;
    }
    if (mode == "dismiss") {
        QCoro::waitFor(loaded());
        QCoro::waitFor(printing->dismiss());
        say(count("kept", printing->keptCount()));
        return Tasks::finish(std::chrono::seconds(30)) ? 0 : 4;
    }
    return 2;
}
