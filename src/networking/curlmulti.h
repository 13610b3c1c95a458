// The application's one libcurl multi handle, driven by the Qt event loop of
// the thread that uses it (the UI thread): a socket notifier per socket curl
// watches and one timer for curl's own deadlines; no thread of its own.
//
// Every backend call runs on it, so connections, TLS sessions and resolved
// names are kept and reused from one operation to the next.
#pragma once
#include <QHash>
#include <QObject>
#include <QTimer>
#include <curl/curl.h>

class CurlTransfer;

class CurlMulti : public QObject
{
public:
    static CurlMulti &instance();
    ~CurlMulti() override;

    // Starts a transfer; it completes through CurlTransfer::complete().
    // Answers false (and leaves the transfer alone) when curl refuses it.
    bool start(CurlTransfer *transfer);
    // Takes a running transfer off the handle without completing it.
    void cancel(CurlTransfer *transfer);
    // Ends a running transfer now with 'code' (the idle timeout).
    void abort(CurlTransfer *transfer, CURLcode code);

    // Closes every connection kept open, when no transfer runs (a server
    // that goes away need not wait for the client to hang up).
    void closeIdleConnections();

    // Shared name cache and TLS sessions for every transfer.
    [[nodiscard]] CURLSH *share() const { return m_share; }

private:
    CurlMulti();
    struct SocketWatch;
    void setUp();

    static int onSocket(CURL *easy, curl_socket_t socket, int what, void *self, void *);
    static int onTimer(CURLM *multi, long timeoutMs, void *self);
    void watch(curl_socket_t socket, int what);
    void releaseWatches();
    void act(curl_socket_t socket, int events);
    void completeFinished();
    void finish(CURL *easy, CURLcode code);

    CURLM *m_multi = nullptr;
    CURLSH *m_share = nullptr;
    QTimer m_timer;
    QHash<CURL *, CurlTransfer *> m_running;
    QHash<curl_socket_t, SocketWatch *> m_watches;
};
