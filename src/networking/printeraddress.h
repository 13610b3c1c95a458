// Where the receipt printer is, from the "receiptPrinter" setting:
//   /dev/usb/lp0            a printer device file
//   /dev/ttyUSB0@19200      a serial port and its speed in baud, with its
//                           flow control after a colon: ":none" (the
//                           default), ":xonxoff" or ":rtscts"
//   tcp://host[:port]       a network printer (raw socket, port 9100 by default)
//   cups://QUEUE            a CUPS queue that passes jobs on unchanged (raw)
#pragma once
#include <QString>
#include <QStringList>

struct PrinterAddress
{
    enum class Kind { None, Device, Serial, Tcp, Cups };
    enum class Flow { None, XonXoff, RtsCts };

    Kind kind = Kind::None;
    QString path; // Device, Serial
    int baud = 0; // Serial
    Flow flow = Flow::None;
    QString host; // Tcp
    quint16 port = 9100;
    QString queue;   // Cups
    QString problem; // why the text was refused; empty when it was read

    // Kind::None for the empty text; a refused text also gives Kind::None,
    // with the reason in 'problem'.
    [[nodiscard]] static PrinterAddress parse(const QString &text);
    // The printer this names, whatever the spelling ("tcp://h" and
    // "tcp://h:9100" are one printer); empty for none.
    [[nodiscard]] QString identity() const;
    // The code pages a receipt can be printed in ("receiptCodePage").
    [[nodiscard]] static QStringList codePages();
};
