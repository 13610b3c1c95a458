// A virtual printer on 127.0.0.1 on a thread of its own, counting the bytes
// it has taken, for the printing benchmarks.
#pragma once
#include "possupport.h"
#include "virtualprinter.h"

#include <QThread>
#include <atomic>

struct PrinterThread
{
    QThread thread;
    VirtualPrinter *printer = new VirtualPrinter;
    std::atomic<qint64> taken{0};
    quint16 port = 0;

    PrinterThread()
    {
        QObject::connect(
            printer, &VirtualPrinter::bytesReceived, printer, [this] { taken = printer->received().size(); },
            Qt::DirectConnection);
        printer->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            printer,
            [this] {
                printer->listen();
                port = printer->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~PrinterThread()
    {
        printer->deleteLater();
        thread.quit();
        thread.wait();
    }
    void waitFor(qint64 total)
    {
        PosBench::spinUntil([&] { return taken.load() >= total; });
    }
};
