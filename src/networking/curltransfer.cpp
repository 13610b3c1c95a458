#include "curltransfer.h"
#include "curlmulti.h"

#include <algorithm>
#include <limits>

namespace {

// The JSON decoders of big answers (simdjson) read up to 64 bytes past the
// end of a body: with that much room to spare after its end, a body is read
// where it is instead of being copied first.
constexpr qsizetype kSpareBytes = 64;

QString seconds(int ms)
{
    return QString::number(ms / 1000.0);
}

// "Name: value" for curl; "Name;" sends a header with an empty value ("Name:"
// alone would remove it).
QByteArray headerLine(const QByteArray &name, const QByteArray &value)
{
    return value.isEmpty() ? name + ';' : name + ": " + value;
}

bool isSecure(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace

CurlTransfer::CurlTransfer(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, CurlTimeouts timeouts)
    : m_easy(curl_easy_init())
    , m_url(url.toEncoded(QUrl::RemoveFragment))
    , m_timeouts(timeouts)
{
    CurlMulti &multi = CurlMulti::instance();
    curl_easy_setopt(m_easy, CURLOPT_URL, m_url.constData());
    curl_easy_setopt(m_easy, CURLOPT_SHARE, multi.share());
    curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);

    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // At most five redirects, never from https to plain http. The
    // authorisation header goes only to the host it was meant for (curl's
    // default).
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, isSecure(url) ? "https" : "http,https");
    curl_easy_setopt(m_easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(m_easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef Q_OS_WIN
    curl_easy_setopt(m_easy, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    // No proxy from the environment: the backend is reached directly.
    curl_easy_setopt(m_easy, CURLOPT_PROXY, "");
    // No compression is asked for (no Accept-Encoding) and none decoded.
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeouts.connectMs));
    // An announced length beyond the bound fails before any of it is read;
    // onBody() bounds what arrives without one.
    curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_timeouts.maxBodyBytes));

    // Callers' headers as given; no "Expect: 100-continue" round trip before
    // a body, and no "Accept" unless the caller sets one.
    bool accept = false;
    for (const auto &[name, value] : headers) {
        m_headers = curl_slist_append(m_headers, headerLine(name, value).constData());
        accept = accept || name.compare("accept", Qt::CaseInsensitive) == 0;
    }
    m_headers = curl_slist_append(m_headers, "Expect:");
    if (!accept)
        m_headers = curl_slist_append(m_headers, "Accept:");
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);

    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);

    m_idle.setSingleShot(true);
    m_idle.callOnTimeout([this] { checkIdle(); });
    m_deadline.setSingleShot(true);
    m_deadline.callOnTimeout([this] { checkDeadline(); });
}

CurlTransfer::~CurlTransfer()
{
    if (m_running)
        CurlMulti::instance().cancel(this);
    curl_easy_cleanup(m_easy);
    curl_mime_free(m_form);
    curl_slist_free_all(m_headers);
}

void CurlTransfer::setBody(QByteArray body)
{
    m_request = std::move(body);
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.size()));
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_request.constData());
}

void CurlTransfer::setForm(const QList<QPair<QString, QString>> &fields)
{
    m_form = curl_mime_init(m_easy);
    for (const auto &[name, value] : fields) {
        curl_mimepart *part = curl_mime_addpart(m_form);
        curl_mime_name(part, name.toUtf8().constData());
        const QByteArray data = value.toUtf8();
        curl_mime_data(part, data.constData(), size_t(data.size()));
    }
    curl_easy_setopt(m_easy, CURLOPT_MIMEPOST, m_form);
}

void CurlTransfer::setFollowRedirects(bool follow)
{
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
}

bool CurlTransfer::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    CurlTransfer &t = m_transfer;
    t.m_waiting = handle;
    t.m_sinceActivity.start();
    if (!CurlMulti::instance().start(&t)) {
        t.m_code = CURLE_FAILED_INIT;
        t.m_waiting = {};
        return false;
    }
    t.m_running = true;
    t.m_sinceStart.start();
    t.m_idle.start(t.m_timeouts.idleMs);
    t.m_deadline.start(int(t.allowedMs()));
    return true;
}

void CurlTransfer::complete(CURLcode code)
{
    m_running = false;
    m_idle.stop();
    m_deadline.stop();
    m_code = code;
    if (code == CURLE_FILESIZE_EXCEEDED)
        m_tooLarge = true;
    if (m_tooLarge)
        m_body.clear();
    else if (m_body.data_ptr().freeSpaceAtEnd() < kSpareBytes)
        m_body.reserve(m_body.size() + kSpareBytes);
    if (auto waiting = std::exchange(m_waiting, {}))
        waiting.resume();
}

int CurlTransfer::status() const
{
    long code = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code);
    return int(code);
}

QString CurlTransfer::failure() const
{
    if (m_code == CURLE_OK)
        return {};
    if (m_tooLarge)
        return QStringLiteral("the answer is larger than %1 bytes").arg(m_timeouts.maxBodyBytes);
    if (m_deadlineExpired)
        return QStringLiteral("the call took longer than %1 s").arg(seconds(int(allowedMs())));
    if (m_idleExpired)
        return QStringLiteral("nothing arrived for %1 s").arg(seconds(m_timeouts.idleMs));
    if (m_code == CURLE_OPERATION_TIMEDOUT)
        return QStringLiteral("no connection within %1 s").arg(seconds(m_timeouts.connectMs));
    const QString detail = QString::fromUtf8(m_error);
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(m_code)) : detail;
}

size_t CurlTransfer::onBody(char *data, size_t size, size_t count, void *self)
{
    auto *t = static_cast<CurlTransfer *>(self);
    if (t->m_body.size() + qint64(size * count) > t->m_timeouts.maxBodyBytes) {
        t->m_tooLarge = true;
        return 0; // curl ends the transfer with a write error
    }
    // An answer of known length is kept in one buffer from the start: a big
    // one is not copied from buffer to buffer as it grows.
    if (t->m_body.isEmpty()) {
        curl_off_t length = -1;
        curl_easy_getinfo(t->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0 && length <= t->m_timeouts.maxBodyBytes)
            t->m_body.reserve(qsizetype(length) + kSpareBytes);
    }
    t->m_body.append(data, qsizetype(size * count));
    t->m_sinceActivity.start();
    return size * count;
}

size_t CurlTransfer::onHeader(char *, size_t size, size_t count, void *self)
{
    static_cast<CurlTransfer *>(self)->m_sinceActivity.start();
    return size * count;
}

int CurlTransfer::onProgress(void *self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    auto *t = static_cast<CurlTransfer *>(self);
    if (down + up != t->m_moved) {
        t->m_moved = down + up;
        t->m_sinceActivity.start();
    }
    return 0;
}

// The idle bound: a transfer ends when no byte moved for idleMs, however long
// it has run in all.
void CurlTransfer::checkIdle()
{
    const qint64 quiet = m_sinceActivity.elapsed();
    if (quiet < m_timeouts.idleMs) {
        m_idle.start(int(m_timeouts.idleMs - quiet));
        return;
    }
    m_idleExpired = true;
    CurlMulti::instance().abort(this, CURLE_OPERATION_TIMEDOUT);
}

qint64 CurlTransfer::allowedMs() const
{
    return m_timeouts.totalMs + m_body.size() * qint64(m_timeouts.msPerMiB) / (qint64(1) << 20);
}

// The deadline of the whole call: a server that keeps a call alive with a
// byte now and then still ends it here. A large download's deadline grows
// with what has arrived.
void CurlTransfer::checkDeadline()
{
    const qint64 remaining = allowedMs() - m_sinceStart.elapsed();
    if (remaining > 0) {
        m_deadline.start(int(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
        return;
    }
    m_deadlineExpired = true;
    CurlMulti::instance().abort(this, CURLE_OPERATION_TIMEDOUT);
}
