// A virtual printer on 127.0.0.1 on a thread of its own, counting the bytes
// it has taken, for the printing benchmarks.
#pragma once
#include "possupport.h"
#include "virtualprinter.h"

#include <QHostAddress>
#include <QTcpSocket>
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

    // The floors' print, the plainest way: a fresh socket, the three status
    // questions (DLE EOT 1, 2, 4) and their answers when 'askStatus', then
    // 'bytes', until the printer has them all.
    void printPlainly(const QByteArray &bytes, bool askStatus = true)
    {
        const qint64 before = taken.load();
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
        if (askStatus) {
            socket.write(QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9));
            QByteArray answers;
            while (answers.size() < 3 && socket.waitForReadyRead(5000))
                answers += socket.readAll();
            if (answers.size() < 3)
                qFatal("the printer gave no status");
        }
        socket.write(bytes);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
        }
        waitFor(before + bytes.size());
    }
};
