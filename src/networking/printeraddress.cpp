#include "printeraddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Starts from a fresh address, so nothing half read, such as a rejected baud value, reaches the
// caller.
PrinterAddress refused(const QString &why)
{
    PrinterAddress address;
    address.problem = why;
    return address;
}

constexpr int kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

PrinterAddress device(const QString &text)
{
    PrinterAddress address;
    const qsizetype at = text.lastIndexOf(u'@');
    address.path = at < 0 ? text : text.left(at);
    if (at < 0) {
        address.kind = PrinterAddress::Kind::Device;
        return address;
    }
    const QStringList line = text.mid(at + 1).split(u':');
    bool ok = false;
    address.baud = line.first().toInt(&ok);
    if (!ok || std::find(std::begin(kBauds), std::end(kBauds), address.baud) == std::end(kBauds))
        return refused(QStringLiteral("the serial speed after \"@\" is not one of 1200 to 230400 baud"));
    const QString flow = line.size() > 1 ? line[1] : QStringLiteral("none");
    if (line.size() > 2 || (flow != u"none" && flow != u"xonxoff" && flow != u"rtscts"))
        return refused(QStringLiteral("the flow control after the speed is :none, :xonxoff or :rtscts"));
    address.flow = flow == u"xonxoff" ? PrinterAddress::Flow::XonXoff
        : flow == u"rtscts"           ? PrinterAddress::Flow::RtsCts
                                      : PrinterAddress::Flow::None;
    address.kind = PrinterAddress::Kind::Serial;
    return address;
}

PrinterAddress network(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()
        || (!url.path().isEmpty() && url.path() != u"/") || url.hasQuery() || url.hasFragment())
        return refused(QStringLiteral("a network printer is written tcp://host or tcp://host:port"));
    PrinterAddress address;
    address.kind = PrinterAddress::Kind::Tcp;
    address.host = url.host();
    // 9100 is used when the text names no port; an explicit port 0 gets this far and is refused
    // below.
    const int port = url.port(9100);
    if (port < 1 || port > 65535)
        return refused(QStringLiteral("the port is not between 1 and 65535"));
    address.port = quint16(port);
    return address;
}

PrinterAddress cups(const QString &text)
{
    // CUPS queue names: printable characters but space, "/", "\\", "#", quotes.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.@+-]{1,127}$"));
    const QString queue = text.mid(7);
    if (!name.match(queue).hasMatch())
        return refused(QStringLiteral("a CUPS queue is written cups://QUEUE with letters, digits and _.@+-"));
    PrinterAddress address;
    address.kind = PrinterAddress::Kind::Cups;
    address.queue = queue;
    return address;
}

} // namespace

PrinterAddress PrinterAddress::parse(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (text.startsWith(u"tcp://"))
        return network(text);
    if (text.startsWith(u"cups://"))
        return cups(text);
    if (text.startsWith(u"/dev/"))
        return device(text);
    return refused(QStringLiteral("not a device file (/dev/...), tcp://host:port or cups://QUEUE"));
}

QString PrinterAddress::identity() const
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Device:
    case Kind::Serial:
        return path;
    case Kind::Tcp:
        return QStringLiteral("tcp://%1:%2").arg(host).arg(port);
    case Kind::Cups:
        return QStringLiteral("cups://") + queue;
    }
    return {};
}

QStringList PrinterAddress::codePages()
{
    return {QStringLiteral("cp437"), QStringLiteral("cp850"), QStringLiteral("cp858"), QStringLiteral("cp866"),
            QStringLiteral("cp1252")};
}
