#include "printerlink.h"
#include "escposreceipt.h"
#include "model/offthread.h"
#include "utils/log.h"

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

QByteArray command(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (const int b : bytes)
        out += char(b);
    return out;
}

// A real status byte has bits 1 and 4 set, bits 0 and 7 clear.
bool isStatusByte(char byte)
{
    return (uchar(byte) & 0x93) == 0x12;
}

// What goes on the wire once the state is known: the drawer pulse and the
// receipt when the printer is ready; otherwise the immediate pulse alone.
QByteArray wire(PrinterState state, int drawerPin, const QByteArray &receipt)
{
    if (state == PrinterState::Ready)
        return (drawerPin ? EscPos::drawerPulse(drawerPin) : QByteArray()) + receipt;
    return drawerPin ? drawerPulseNow(drawerPin) : QByteArray();
}

// --- TCP --------------------------------------------------------------------

// Waits for the three status answers on 'socket' within 'bounds'; Offline
// when they do not all come.
PrinterState answeredState(QTcpSocket &socket, const PrinterBounds &bounds)
{
    QByteArray answers;
    const QDeadlineTimer deadline(bounds.statusMs);
    for (;;) {
        answers += socket.readAll();
        if (answers.size() >= kStatusBytes || deadline.hasExpired())
            break;
        if (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
    }
    if (answers.size() >= kStatusBytes)
        return decodeStatus(answers);
    qCInfo(lcTarvik) << "printer gave no status within" << bounds.statusMs << "ms";
    return PrinterState::Offline;
}

// On the printer's own thread, with the socket's blocking calls: the
// plainest wire there is, and no turn of the screen's event loop per step.
PrinterState overTcp(const PrinterAddress &address, const Job &job, Options options)
{
    const PrinterBounds bounds = options.bounds;
    QTcpSocket socket;
    socket.connectToHost(address.host, address.port);
    if (!socket.waitForConnected(bounds.connectMs)) {
        qCInfo(lcTarvik).noquote() << "printer" << address.host << "not reached:" << socket.errorString();
        return PrinterState::Unreachable;
    }
    PrinterState state = PrinterState::Ready;
    QByteArray receipt;
    if (options.askState) {
        socket.write(statusRequest());
        socket.flush();
        // The receipt is made while the printer answers.
        receipt = job.receipt ? job.receipt() : QByteArray();
        state = answeredState(socket, bounds);
    } else {
        receipt = job.receipt ? job.receipt() : QByteArray();
    }
    socket.write(wire(state, job.drawerPin, receipt));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(bounds.idleMs)) {
            qCInfo(lcTarvik).noquote() << "printer stopped taking the job:" << socket.errorString();
            return PrinterState::Unreachable;
        }
    }
    socket.disconnectFromHost();
    return state;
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

// Raw bytes at the address's speed, with its flow control; false (and why
// in the log) when the line refuses any of it. tcsetattr succeeds when it
// made any of the changes, so the settings are read back.
bool setUpLine(int fd, const PrinterAddress &address)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        qCWarning(lcTarvik).noquote() << "serial printer" << address.path
                                      << "is no serial line:" << qt_error_string(errno);
        return false;
    }
    ::cfmakeraw(&settings);
    ::cfsetspeed(&settings, speed(address.baud));
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~CRTSCTS;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (address.flow == PrinterAddress::Flow::RtsCts)
        settings.c_cflag |= CRTSCTS;
    if (address.flow == PrinterAddress::Flow::XonXoff) {
        settings.c_iflag |= IXON | IXOFF;
        settings.c_cc[VSTART] = 0x11;
        settings.c_cc[VSTOP] = 0x13;
    }
    termios applied{};
    if (::tcsetattr(fd, TCSANOW, &settings) != 0 || ::tcgetattr(fd, &applied) != 0) {
        qCWarning(lcTarvik).noquote() << "serial printer" << address.path
                                      << "refused its settings:" << qt_error_string(errno);
        return false;
    }
    const tcflag_t flowFlags = CRTSCTS;
    const tcflag_t inputFlags = IXON | IXOFF;
    if (::cfgetospeed(&applied) != ::cfgetospeed(&settings)
        || (applied.c_cflag & flowFlags) != (settings.c_cflag & flowFlags)
        || (applied.c_iflag & inputFlags) != (settings.c_iflag & inputFlags)) {
        qCWarning(lcTarvik).noquote() << "serial printer" << address.path << "did not take its speed or flow control";
        return false;
    }
    return true;
}

// The state from a serial line's answers to the status question, which
// was written before.
PrinterState lineState(int fd, PrinterBounds bounds)
{
    QByteArray answers;
    QDeadlineTimer deadline(bounds.statusMs);
    while (answers.size() < kStatusBytes && ready(fd, POLLIN, int(std::max<qint64>(0, deadline.remainingTime())))) {
        char buffer[16];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        answers.append(buffer, got);
    }
    return answers.size() < kStatusBytes ? PrinterState::Offline : decodeStatus(answers);
}

PrinterState overDevice(const PrinterAddress &address, const Job &job, Options options)
{
    const bool serial = address.kind == PrinterAddress::Kind::Serial;
    const QByteArray path = address.path.toLocal8Bit();
    const int fd = ::open(path.constData(), (serial ? O_RDWR : O_WRONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qCInfo(lcTarvik).noquote() << "printer" << address.path << "cannot be opened:" << qt_error_string(errno);
        return PrinterState::Unreachable;
    }
    auto closer = qScopeGuard([fd] { ::close(fd); });
    if (serial && !setUpLine(fd, address))
        return PrinterState::Unreachable;
    // Only a serial line answers status requests; a plain device file may
    // never answer, and is not asked. The receipt is made while the
    // printer answers.
    const bool ask = serial && options.askState;
    if (ask && !writeAll(fd, statusRequest(), options.bounds.idleMs))
        return PrinterState::Unreachable;
    const QByteArray receipt = job.receipt ? job.receipt() : QByteArray();
    const PrinterState state = ask ? lineState(fd, options.bounds) : PrinterState::Ready;
    if (!writeAll(fd, wire(state, job.drawerPin, receipt), options.bounds.idleMs)) {
        qCInfo(lcTarvik).noquote() << "printer" << address.path << "stopped taking the job";
        return PrinterState::Unreachable;
    }
    return state;
}

// --- CUPS ---------------------------------------------------------------------

bool hasReason(const char *reasons, const char *reason)
{
    return reasons && std::strstr(reasons, reason);
}

PrinterState queueState(const cups_dest_t &dest)
{
    const char *reasons = cupsGetOption("printer-state-reasons", dest.num_options, dest.options);
    const char *state = cupsGetOption("printer-state", dest.num_options, dest.options);
    if (hasReason(reasons, "media-empty") || hasReason(reasons, "media-needed"))
        return PrinterState::PaperOut;
    if (hasReason(reasons, "cover-open") || hasReason(reasons, "door-open"))
        return PrinterState::CoverOpen;
    if (hasReason(reasons, "offline") || hasReason(reasons, "shutdown") || (state && std::strcmp(state, "5") == 0))
        return PrinterState::Offline;
    return PrinterState::Ready;
}

// What a failed request of the print server means: no such queue, or no
// server to speak of.
PrinterState failure(const PrinterAddress &address, const char *what)
{
    const bool unknown = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    qCInfo(lcTarvik).noquote() << what << address.queue << ":" << cupsLastErrorString();
    return unknown ? PrinterState::UnknownQueue : PrinterState::Unreachable;
}

PrinterState overCups(const PrinterAddress &address, const Job &job, Options options)
{
    // libcups keeps the server it found per thread; this thread outlives a
    // change of CUPS_SERVER, so it is looked up again for every job.
    cupsSetServer(nullptr);
    int cancel = 0;
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                options.bounds.connectMs, &cancel);
    if (!http) {
        qCInfo(lcTarvik) << "the print server cannot be reached";
        return PrinterState::Unreachable;
    }
    auto closer = qScopeGuard([http] { httpClose(http); });
    httpSetTimeout(http, options.bounds.idleMs / 1000.0, nullptr, nullptr);
    const QByteArray queue = address.queue.toUtf8();
    // The queue is looked up also when its state is not asked: a job for a
    // queue the server does not have fails with no word of why.
    cups_dest_t *dest = cupsGetNamedDest(http, queue.constData(), nullptr);
    if (!dest)
        return failure(address, "no print queue");
    const PrinterState state = options.askState ? queueState(*dest) : PrinterState::Ready;
    cupsFreeDests(1, dest);
    // A stopped queue keeps its jobs: a drawer pulse would wait in it and
    // open the drawer when the queue starts again.
    if (state == PrinterState::Offline)
        return state;
    const QByteArray receipt = state == PrinterState::Ready && job.receipt ? job.receipt() : QByteArray();
    const QByteArray bytes = wire(state, job.drawerPin, receipt);
    if (bytes.isEmpty())
        return state;
    const int id = cupsCreateJob(http, queue.constData(), "Receipt", 0, nullptr);
    if (id <= 0)
        return failure(address, "no job on");
    bool sent = cupsStartDocument(http, queue.constData(), id, "Receipt", CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    sent = cupsFinishDocument(http, queue.constData()) == IPP_STATUS_OK && sent;
    if (!sent)
        return failure(address, "the job did not reach");
    return state;
}

} // namespace

QByteArray drawerPulseNow(int pin)
{
    // DLE DC4 1 m t: m 0 is pin 2, m 1 pin 5; on for t x 100 ms.
    return command({kDle, 0x14, 1, pin == 5 ? 1 : 0, 1});
}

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

QCoro::Task<PrinterState> deliver(PrinterAddress address, Job job, Options options, QThreadPool &thread)
{
    switch (address.kind) {
    case PrinterAddress::Kind::None:
        break;
    case PrinterAddress::Kind::Tcp: {
        const auto work = [address, job, options] { return overTcp(address, job, options); };
        co_return co_await OffThread::runOn(thread, work);
    }
    case PrinterAddress::Kind::Device:
    case PrinterAddress::Kind::Serial: {
        const auto work = [address, job, options] { return overDevice(address, job, options); };
        co_return co_await OffThread::runOn(thread, work);
    }
    case PrinterAddress::Kind::Cups: {
        const auto work = [address, job, options] { return overCups(address, job, options); };
        co_return co_await OffThread::runOn(thread, work);
    }
    }
    co_return PrinterState::Unreachable;
}

} // namespace PrinterLink
