// One HTTP request on the application's multi handle: its easy handle,
// headers and body, the answer as it arrives, and its bounds: the connect
// timeout, the idle timeout (no byte moved for that long), the deadline of
// the whole call and the largest answer kept in memory.
//
//     CurlTransfer transfer(url, headers, timeouts);
//     transfer.setJsonBody(body);
//     co_await transfer.run();
//     // transfer.code(), transfer.status(), transfer.body()
#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <coroutine>
#include <curl/curl.h>

struct CurlTimeouts
{
    int connectMs = 10000;
    int idleMs = 30000;
    // The whole call, first byte to last; a large download gets msPerMiB
    // more for every MiB that has arrived.
    int totalMs = 120000;
    int msPerMiB = 0;
    // The largest answer body; a longer one (announced or arriving) fails
    // the call and is dropped.
    qint64 maxBodyBytes = qint64(256) << 20;
};

class CurlTransfer
{
public:
    CurlTransfer(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, CurlTimeouts timeouts);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    // A POST of this body as it stands (no default content type is added
    // beyond curl's own when the caller gives none).
    void setBody(QByteArray body);
    // A POST of a multipart form, one text part per field, in order.
    void setForm(const QList<QPair<QString, QString>> &fields);
    // Off: a 3xx answer ends the transfer as it stands, with its status.
    void setFollowRedirects(bool follow);

    class Awaiter
    {
    public:
        explicit Awaiter(CurlTransfer &transfer)
            : m_transfer(transfer)
        {
        }
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}

    private:
        CurlTransfer &m_transfer;
    };
    // Runs the request; resumes when it ended, whichever way.
    [[nodiscard]] Awaiter run() { return Awaiter(*this); }

    [[nodiscard]] CURLcode code() const { return m_code; }
    // The last status line's code, 0 when none arrived.
    [[nodiscard]] int status() const;
    [[nodiscard]] const QByteArray &body() const { return m_body; }
    [[nodiscard]] QByteArray takeBody() { return std::move(m_body); }
    // Why the transfer failed, for messages ("" when it did not).
    [[nodiscard]] QString failure() const;
    [[nodiscard]] bool timedOut() const { return m_code == CURLE_OPERATION_TIMEDOUT; }
    // The answer went beyond maxBodyBytes; its body was dropped.
    [[nodiscard]] bool tooLarge() const { return m_tooLarge; }

    [[nodiscard]] CURL *handle() const { return m_easy; }
    // Called by CurlMulti when the transfer ended.
    void complete(CURLcode code);
    // Called by CurlMulti when it goes away first: no longer running, and
    // the caller is not resumed.
    void detach()
    {
        m_running = false;
        m_idle.stop();
        m_deadline.stop();
    }

private:
    static size_t onBody(char *data, size_t size, size_t count, void *self);
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, curl_off_t downTotal, curl_off_t down, curl_off_t upTotal, curl_off_t up);
    void checkIdle();
    void checkDeadline();
    [[nodiscard]] qint64 allowedMs() const;

    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    curl_mime *m_form = nullptr;
    QByteArray m_url;
    QByteArray m_request;
    QByteArray m_body;
    CurlTimeouts m_timeouts;
    char m_error[CURL_ERROR_SIZE] = {};
    CURLcode m_code = CURLE_OK;
    bool m_running = false;
    bool m_idleExpired = false;
    bool m_deadlineExpired = false;
    bool m_tooLarge = false;
    curl_off_t m_moved = 0;
    QElapsedTimer m_sinceActivity;
    QTimer m_idle;
    QElapsedTimer m_sinceStart;
    QTimer m_deadline;
    std::coroutine_handle<> m_waiting;
};
