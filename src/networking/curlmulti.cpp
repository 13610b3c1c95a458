/*
 * Runs libcurl transfers from Qt events. curl says through onSocket() and onTimer() which sockets
 * and which deadline it waits for; the notifiers and the timer set up for these report back
 * through act(). After each action completeFinished() gathers the ended transfers and finish()
 * hands each its result. m_running holds the transfers started and not yet ended, and start(),
 * cancel(), abort() and finish() keep it in step with curl's handle.
 */
#include "curlmulti.h"
#include "curltransfer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <mutex>
#include <vector>

// The notifiers of one socket curl watches. A notifier is never deleted
// while it may be emitting: it is switched off and deleted later.
struct CurlMulti::SocketWatch
{
    QSocketNotifier *read = nullptr;
    QSocketNotifier *write = nullptr;

    void release()
    {
        for (QSocketNotifier *notifier : {read, write}) {
            if (notifier) {
                // Deletion waits for the event loop, so the notifier is switched off first;
                // otherwise it could still fire for a socket curl has closed.
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
    }
};

CurlMulti &CurlMulti::instance()
{
    static QPointer<CurlMulti> multi;
    if (!multi) {
        static std::once_flag global;
        // The handle may be built again after an application object is gone, but curl's global
        // set-up runs once per process.
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = new CurlMulti;
        // Gone with the application object, before the event loop is.
        if (QCoreApplication *app = QCoreApplication::instance())
            multi->setParent(app);
    }
    return *multi;
}

CurlMulti::CurlMulti()
    : m_share(curl_share_init())
{
    // No lock functions are set on the share, so every transfer using it has to stay on one
    // thread.
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    m_timer.setSingleShot(true);
    // CURL_SOCKET_TIMEOUT tells curl that its deadline has passed, with no socket involved.
    m_timer.callOnTimeout(this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    setUp();
}

// Apart from the constructor because closeIdleConnections() builds a new handle too. The share is
// not rebuilt, so cached names and TLS sessions outlast the closed connections.
void CurlMulti::setUp()
{
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlMulti::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlMulti::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
}

void CurlMulti::closeIdleConnections()
{
    // A running transfer is attached to the handle about to be destroyed, so nothing is closed
    // while one exists.
    if (!m_running.isEmpty())
        return;
    curl_multi_cleanup(m_multi); // closes the kept connections
    // Released after the cleanup, which may still call onSocket() for the connections it closes.
    releaseWatches();
    // The deadline belonged to the old handle.
    m_timer.stop();
    setUp();
}

// Gone with the application: calls still running are let go without
// resuming their callers (the process is ending).
CurlMulti::~CurlMulti()
{
    for (auto it = m_running.cbegin(); it != m_running.cend(); ++it) {
        curl_multi_remove_handle(m_multi, it.key());
        it.value()->detach();
    }
    m_running.clear();
    curl_multi_cleanup(m_multi);
    releaseWatches();
    curl_share_cleanup(m_share);
}

void CurlMulti::releaseWatches()
{
    for (SocketWatch *watch : std::as_const(m_watches)) {
        watch->release();
        delete watch;
    }
    m_watches.clear();
}

bool CurlMulti::start(CurlTransfer *transfer)
{
    CURL *easy = transfer->handle();
    // Adding the handle makes curl ask for a timeout through onTimer(), so the transfer's work
    // begins from the event loop and not inside this call.
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK)
        return false;
    m_running.insert(easy, transfer);
    return true;
}

void CurlMulti::cancel(CurlTransfer *transfer)
{
    // A transfer that has already ended is no longer in the map, which makes a late cancel do
    // nothing.
    if (m_running.remove(transfer->handle()))
        curl_multi_remove_handle(m_multi, transfer->handle());
}

void CurlMulti::abort(CurlTransfer *transfer, CURLcode code)
{
    // A transfer that has already completed keeps its result; it is not completed a second time.
    if (m_running.contains(transfer->handle()))
        finish(transfer->handle(), code);
}

int CurlMulti::onSocket(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    static_cast<CurlMulti *>(self)->watch(socket, what);
    return 0;
}

int CurlMulti::onTimer(CURLM *, long timeoutMs, void *self)
{
    QTimer &timer = static_cast<CurlMulti *>(self)->m_timer;
    // curl passes -1 for no deadline. A 0 fires on the next turn of the event loop, because curl
    // must not be called again from inside its own callback.
    if (timeoutMs < 0)
        timer.stop();
    else
        timer.start(int(timeoutMs));
    return 0;
}

void CurlMulti::watch(curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        if (SocketWatch *gone = m_watches.take(socket)) {
            gone->release();
            delete gone;
        }
        return;
    }
    // A reference into the hash: a socket seen for the first time gets a null entry, filled in
    // place.
    SocketWatch *&watch = m_watches[socket];
    if (!watch)
        watch = new SocketWatch;
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead && !watch->read) {
        watch->read = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(watch->read, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_IN); });
    }
    if (wantWrite && !watch->write) {
        watch->write = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write, this);
        connect(watch->write, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    // Notifiers are switched rather than deleted when the wish changes: going from CURL_POLL_INOUT
    // to CURL_POLL_IN keeps both and turns the write one off.
    if (watch->read && watch->read->isEnabled() != wantRead)
        watch->read->setEnabled(wantRead);
    // A connected socket is writable nearly all the time, so a write notifier left on would fire
    // without pause.
    if (watch->write && watch->write->isEnabled() != wantWrite)
        watch->write->setEnabled(wantWrite);
}

void CurlMulti::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    completeFinished();
}

// Collects every finished transfer first, then completes them one by one: a
// completed transfer resumes its caller, which may start or end others.
void CurlMulti::completeFinished()
{
    // The handle and the code are copied because curl's message does not outlive the removal of
    // its transfer in finish().
    std::vector<std::pair<CURL *, CURLcode>> finished;
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            finished.emplace_back(message->easy_handle, message->data.result);
    }
    for (const auto &[easy, code] : finished) {
        // Resuming the first caller may cancel the second transfer, whose handle is then gone from
        // the map and skipped.
        if (m_running.contains(easy))
            finish(easy, code);
    }
}

void CurlMulti::finish(CURL *easy, CURLcode code)
{
    // Taken out of the map and off the handle before complete(), which resumes the caller. The
    // caller may destroy the transfer or start another, so the transfer must not be touched
    // afterwards.
    CurlTransfer *transfer = m_running.take(easy);
    curl_multi_remove_handle(m_multi, easy);
    transfer->complete(code);
}
