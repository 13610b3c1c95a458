#include "printerlink.h"
#include "model/offthread.h"
#include "utils/log.h"

#include <QCoro/QCoroAbstractSocket>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace PrinterLink {

namespace {

constexpr char kDle = 0x10;
constexpr char kEot = 0x04;
constexpr int kStatusBytes = 3;

// A real status byte has bits 1 and 4 set, bits 0 and 7 clear.
bool isStatusByte(char byte)
{
    return (uchar(byte) & 0x93) == 0x12;
}

// --- TCP --------------------------------------------------------------------

QCoro::Task<PrinterState> overTcp(PrinterAddress address, Receipt receipt, bool askState, PrinterBounds bounds)
{
    // The status request waits in the socket until it connects; the receipt
    // is made meanwhile.
    QTcpSocket socket;
    socket.connectToHost(address.host, address.port);
    const QByteArray bytes = receipt();
    const bool connected = co_await qCoro(socket).waitForConnected(bounds.connectMs);
    if (!connected) {
        qCInfo(lcTarvik).noquote() << "receipt printer" << address.host << "not reached:" << socket.errorString();
        co_return PrinterState::Unreachable;
    }
    if (askState) {
        socket.write(statusRequest());
        QByteArray answers;
        QDeadlineTimer deadline(bounds.statusMs);
        while (answers.size() < kStatusBytes && !deadline.hasExpired()) {
            const bool readable =
                co_await qCoro(socket).waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            if (!readable)
                break;
            answers += socket.readAll();
        }
        if (answers.size() < kStatusBytes) {
            qCInfo(lcTarvik) << "receipt printer gave no status within" << bounds.statusMs << "ms";
            co_return PrinterState::Offline;
        }
        if (const PrinterState state = decodeStatus(answers); state != PrinterState::Ready)
            co_return state;
    }
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        const std::optional<qint64> moved = co_await qCoro(socket).waitForBytesWritten(bounds.idleMs);
        if (!moved) {
            qCInfo(lcTarvik).noquote() << "receipt printer stopped taking the receipt:" << socket.errorString();
            co_return PrinterState::Unreachable;
        }
    }
    socket.disconnectFromHost();
    co_return PrinterState::Ready;
}

// --- Device files -------------------------------------------------------------

// Waits for 'events' on 'fd' for at most 'ms'.
bool ready(int fd, short events, int ms)
{
    pollfd entry{fd, events, 0};
    int result;
    do
        result = ::poll(&entry, 1, ms);
    while (result < 0 && errno == EINTR);
    return result > 0 && (entry.revents & events);
}

bool writeAll(int fd, const QByteArray &bytes, int idleMs)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (!ready(fd, POLLOUT, idleMs))
            return false;
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

speed_t speed(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B230400;
    }
}

PrinterState overDevice(const PrinterAddress &address, const QByteArray &bytes, bool askState, PrinterBounds bounds)
{
    const bool serial = address.kind == PrinterAddress::Kind::Serial;
    const QByteArray path = address.path.toLocal8Bit();
    const int fd = ::open(path.constData(), (serial ? O_RDWR : O_WRONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qCInfo(lcTarvik).noquote() << "receipt printer" << address.path
                                   << "cannot be opened:" << qt_error_string(errno);
        return PrinterState::Unreachable;
    }
    auto closer = qScopeGuard([fd] { ::close(fd); });
    if (serial) {
        termios settings{};
        if (::tcgetattr(fd, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::cfsetspeed(&settings, speed(address.baud));
            settings.c_cflag |= CLOCAL | CREAD;
            ::tcsetattr(fd, TCSANOW, &settings);
        }
        // Only a serial line answers status requests; a plain device file
        // may never answer, and is not asked.
        if (askState) {
            if (!writeAll(fd, statusRequest(), bounds.idleMs))
                return PrinterState::Unreachable;
            QByteArray answers;
            QDeadlineTimer deadline(bounds.statusMs);
            while (answers.size() < kStatusBytes
                   && ready(fd, POLLIN, int(std::max<qint64>(0, deadline.remainingTime())))) {
                char buffer[16];
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                answers.append(buffer, got);
            }
            if (answers.size() < kStatusBytes)
                return PrinterState::Offline;
            if (const PrinterState state = decodeStatus(answers); state != PrinterState::Ready)
                return state;
        }
    }
    if (!writeAll(fd, bytes, bounds.idleMs)) {
        qCInfo(lcTarvik).noquote() << "receipt printer" << address.path << "stopped taking the receipt";
        return PrinterState::Unreachable;
    }
    return PrinterState::Ready;
}

// --- CUPS ---------------------------------------------------------------------

bool hasReason(const char *reasons, const char *reason)
{
    return reasons && std::strstr(reasons, reason);
}

PrinterState overCups(const PrinterAddress &address, const QByteArray &bytes, bool askState, PrinterBounds bounds)
{
    int cancel = 0;
    http_t *http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, bounds.connectMs, &cancel);
    if (!http) {
        qCInfo(lcTarvik) << "the print server cannot be reached";
        return PrinterState::Unreachable;
    }
    auto closer = qScopeGuard([http] { httpClose(http); });
    httpSetTimeout(http, bounds.idleMs / 1000.0, nullptr, nullptr);
    const QByteArray queue = address.queue.toUtf8();
    if (askState) {
        cups_dest_t *dest = cupsGetNamedDest(http, queue.constData(), nullptr);
        if (!dest) {
            qCInfo(lcTarvik).noquote() << "no print queue" << address.queue << ":" << cupsLastErrorString();
            return PrinterState::Unreachable;
        }
        const char *reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
        PrinterState result = PrinterState::Ready;
        if (hasReason(reasons, "media-empty") || hasReason(reasons, "media-needed"))
            result = PrinterState::PaperOut;
        else if (hasReason(reasons, "cover-open") || hasReason(reasons, "door-open"))
            result = PrinterState::CoverOpen;
        else if (hasReason(reasons, "offline") || hasReason(reasons, "shutdown")
                 || (state && std::strcmp(state, "5") == 0))
            result = PrinterState::Offline;
        cupsFreeDests(1, dest);
        if (result != PrinterState::Ready)
            return result;
    }
    const int job = cupsCreateJob(http, queue.constData(), "Receipt", 0, nullptr);
    if (job <= 0) {
        qCInfo(lcTarvik).noquote() << "no job on" << address.queue << ":" << cupsLastErrorString();
        return PrinterState::Unreachable;
    }
    bool sent = cupsStartDocument(http, queue.constData(), job, "Receipt", CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    sent = cupsFinishDocument(http, queue.constData()) == IPP_STATUS_OK && sent;
    if (!sent) {
        qCInfo(lcTarvik).noquote() << "the receipt did not reach" << address.queue << ":" << cupsLastErrorString();
        return PrinterState::Unreachable;
    }
    return PrinterState::Ready;
}

} // namespace

QByteArray statusRequest()
{
    static const char request[] = {kDle, kEot, 1, kDle, kEot, 2, kDle, kEot, 4};
    return QByteArray(request, sizeof request);
}

PrinterState decodeStatus(const QByteArray &answers)
{
    if (answers.size() < kStatusBytes || !isStatusByte(answers[0]) || !isStatusByte(answers[1])
        || !isStatusByte(answers[2]))
        return PrinterState::Ready;
    const auto printer = uchar(answers[0]);
    const auto cause = uchar(answers[1]);
    const auto paper = uchar(answers[2]);
    if ((paper & 0x60) == 0x60 || (cause & 0x20))
        return PrinterState::PaperOut;
    if (cause & 0x04)
        return PrinterState::CoverOpen;
    if (printer & 0x08)
        return PrinterState::Offline;
    return PrinterState::Ready;
}

QCoro::Task<PrinterState> deliver(PrinterAddress address, Receipt receipt, bool askState, PrinterBounds bounds)
{
    if (address.kind == PrinterAddress::Kind::Tcp)
        co_return co_await overTcp(address, std::move(receipt), askState, bounds);
    const QByteArray bytes = receipt();
    switch (address.kind) {
    case PrinterAddress::Kind::None:
    case PrinterAddress::Kind::Tcp:
        co_return PrinterState::Unreachable;
    case PrinterAddress::Kind::Device:
    case PrinterAddress::Kind::Serial: {
        const auto job = [address, bytes, askState, bounds] { return overDevice(address, bytes, askState, bounds); };
        co_return co_await OffThread::run(job);
    }
    case PrinterAddress::Kind::Cups: {
        const auto job = [address, bytes, askState, bounds] { return overCups(address, bytes, askState, bounds); };
        co_return co_await OffThread::run(job);
    }
    }
    co_return PrinterState::Unreachable;
}

} // namespace PrinterLink
