/*
 * Answers HTTP requests on a loopback port from a script and logs them. The server's threads pass
 * requests to Impl::handle(), which turns each into a RecordedRequest, has answer() choose the
 * response and log both, and then sends it plain, late, in pieces, without end or stalled. The
 * test's thread changes the script and reads the log under the same mutex, so both may happen
 * while requests are being served. goDown() ends the stalls and joins the server's thread;
 * comeUp() may only follow it.
 */
#include "fakebackend.h"

#include "networking/httpclient.h"

#include <QBuffer>
#include <QImage>
#include <QUrlQuery>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

// The mutex guards the script, the log, the kept answers and 'stopped'. 'port' is read without it,
// as it is set before the listening thread starts and stays the same through an outage.
struct FakeBackend::Impl
{
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::map<QString, FakeResponse> standing;
    std::map<QString, std::deque<FakeResponse>> queued;
    QList<RecordedRequest> log;
    struct KeptAnswer
    {
        QByteArray body; // of the request
        FakeResponse answer;
    };
    // A path's presence here, even with no answers yet, turns the key rule on for it.
    std::map<QString, std::map<QString, KeptAnswer>> keys; // path -> order key -> first answer
    std::condition_variable stopping;
    bool stopped = false;

    // Holds a stalled answer until the fake goes away.
    void stallUntilStopped()
    {
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so other requests are still answered meanwhile. Once
        // 'stopped' is set this returns at once.
        stopping.wait(lock, [this] { return stopped; });
    }

    // Sends the body piece by piece with a pause before each piece; stops
    // when the client goes away.
    static void trickle(httplib::Response &res, const FakeResponse &answer)
    {
        const std::string body = answer.body.toStdString();
        // Rounded up so that the body takes at most kTricklePieces pieces: 100 bytes give (100 +
        // 31) / 32 = 4 bytes each, so 25 pieces. The lower bound of 1 is for an empty body, which
        // would give 0.
        const size_t piece =
            std::max<size_t>(1, (body.size() + FakeResponse::kTricklePieces - 1) / FakeResponse::kTricklePieces);
        const auto pause = std::chrono::milliseconds(answer.trickleMs);
        // The provider runs after handle() has returned, so it holds its own copy of the body. A
        // failed write returns false, which ends the transfer.
        res.set_content_provider(body.size(), answer.contentType.toStdString(),
                                 [body, piece, pause](size_t offset, size_t, httplib::DataSink &sink) {
                                     std::this_thread::sleep_for(pause);
                                     return sink.write(body.data() + offset, std::min(piece, body.size() - offset));
                                 });
    }

    // The method's case does not matter, the path's does: "post" and "POST" share one script
    // entry.
    static QString key(const QString &method, const QString &path) { return method.toUpper() + u' ' + path; }

    // The scripted answer, or the key rule's; logs the request with it.
    FakeResponse answer(RecordedRequest &request)
    {
        // One lock covers choosing, keeping and logging, so of two simultaneous POSTs with the
        // same key only one can be the first.
        std::lock_guard lock(mutex);
        // The script is consulted before the key rule, so a replayed or refused request also uses
        // up a queued answer.
        FakeResponse response = scripted(request.method, request.path);
        const QString orderKey = request.header(QStringLiteral("Idempotency-Key"));
        auto rule = keys.find(request.path);
        if (request.method == u"POST" && rule != keys.end() && request.hasHeader(QStringLiteral("Idempotency-Key"))) {
            auto kept = rule->second.find(orderKey);
            if (kept == rule->second.end()) {
                // Other answers are not kept: after a 503 the same key is answered from the script
                // again, and a 201 then becomes its first answer.
                if (response.status >= 200 && response.status <= 299) {
                    KeptAnswer first{request.body, response};
                    // Only the kept copy loses its stall. The first request still hangs, while its
                    // retry gets the full answer; delay and trickle stay as scripted.
                    first.answer.stall = FakeResponse::Stall::None; // the answer as it was meant
                    rule->second.emplace(orderKey, first);
                }
            } else if (kept->second.body == request.body) {
                response = kept->second.answer;
                request.replayed = true;
            } else {
                // The kept answer is untouched, so the key still replays for its original body.
                response = FakeResponse{
                    .status = 422, .body = R"({"detail":"Idempotency-Key used for another request"})", .headers = {}};
            }
        }
        // Logged before anything is sent, so a stalled or delayed request already shows in
        // requests() with its status.
        request.status = response.status;
        log.append(request);
        return response;
    }

    // Caller holds the mutex.
    FakeResponse scripted(const QString &method, const QString &path)
    {
        auto q = queued.find(key(method, path));
        // A queue that has been used up stays in the map empty, hence the second check; the
        // standing answer then takes over.
        if (q != queued.end() && !q->second.empty()) {
            FakeResponse response = q->second.front();
            q->second.pop_front();
            return response;
        }
        auto s = standing.find(key(method, path));
        if (s != standing.end())
            return s->second;
        return FakeResponse{.status = 404, .body = R"({"detail":"not scripted"})", .headers = {}};
    }

    // 'reader' is null for the methods routed without a body.
    void handle(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader *reader)
    {
        RecordedRequest recorded;
        recorded.method = QString::fromStdString(req.method);
        recorded.path = QString::fromStdString(req.path);
        recorded.remotePort = req.remote_port;
        // The server's path comes without the query, so the raw text is cut from the request
        // target.
        const auto question = req.target.find('?');
        if (question != std::string::npos)
            recorded.query = QString::fromStdString(req.target.substr(question + 1));
        for (const auto &[name, value] : req.headers)
            recorded.headers.append({QString::fromStdString(name), QString::fromStdString(value)});
        if (reader) {
            if (req.is_multipart_form_data()) {
                std::vector<std::pair<std::string, std::string>> fields;
                (*reader)(
                    [&](const httplib::MultipartFormData &part) {
                        // The server announces each part before its data, so fields.back() is the
                        // part being read. Data may come in several chunks and is decoded only
                        // when complete, so a character split between two chunks survives.
                        fields.emplace_back(part.name, std::string());
                        return true;
                    },
                    [&](const char *data, size_t length) {
                        fields.back().second.append(data, length);
                        return true;
                    });
                for (const auto &[name, value] : fields)
                    recorded.form.append(
                        {QString::fromStdString(name), QString::fromUtf8(value.data(), qsizetype(value.size()))});
            } else {
                std::string body;
                (*reader)([&](const char *data, size_t length) {
                    body.append(data, length);
                    return true;
                });
                recorded.body = QByteArray(body.data(), qsizetype(body.size()));
            }
        }
        // answer() has released the mutex when it returns, so the waits below hold up this request
        // only; stallUntilStopped() also needs to lock it.
        const FakeResponse answer = this->answer(recorded);
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        if (answer.stall == FakeResponse::Stall::Answer)
            stallUntilStopped();
        res.status = answer.status;
        for (const auto &[name, value] : answer.headers)
            res.set_header(name.toStdString(), value.toStdString());
        // Checked first, so it wins over a trickle and over a body stall. The provider never
        // reports the end; the transfer stops when a write fails or the fake goes down.
        if (answer.endless) {
            const std::string piece = answer.body.toStdString();
            res.set_chunked_content_provider(answer.contentType.toStdString(),
                                             [this, piece](size_t, httplib::DataSink &sink) {
                                                 std::lock_guard lock(mutex);
                                                 return !stopped && sink.write(piece.data(), piece.size());
                                             });
            return;
        }
        if (answer.trickleMs > 0 && answer.stall == FakeResponse::Stall::None) {
            trickle(res, answer);
            return;
        }
        if (answer.stall != FakeResponse::Stall::Body) {
            res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
            return;
        }
        // Announces more than it sends, sends the first part, then waits.
        const std::string first = answer.body.toStdString();
        // A 200-byte body is announced as 1200, so the client keeps waiting for the other 1000.
        // Returning false after the stall breaks the transfer off.
        res.set_content_provider(first.size() + 1000, answer.contentType.toStdString(),
                                 [this, first](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset == 0)
                                         sink.write(first.data(), first.size());
                                     stallUntilStopped();
                                     return false;
                                 });
    }
};

FakeBackend::FakeBackend()
    : d(std::make_unique<Impl>())
{
    d->server.set_tcp_nodelay(true);
    // Keeps the server from closing a reused connection because of the number of requests it has
    // carried.
    d->server.set_keep_alive_max_count(100000);
    auto withBody = [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
        d->handle(req, res, &reader);
    };
    auto withoutBody = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res, nullptr); };
    // The pattern matches any path, so unscripted ones also reach handle() and are logged with
    // their 404.
    d->server.Get(".*", withoutBody);
    d->server.Delete(".*", withoutBody);
    d->server.Post(".*", withBody);
    d->server.Put(".*", withBody);
    // Bound before the thread starts, so the port is known as soon as the constructor returns.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() does nothing until the listening loop has started, so a fake
    // destroyed right after construction would wait forever in join().
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeBackend::~FakeBackend()
{
    goDown();
}

void FakeBackend::goDown()
{
    // The client keeps connections open for reuse; the server would wait for
    // each to time out before it stops.
    HttpClient::closeIdleConnections();
    {
        // Must come before the join: a stalled handler waits for this flag, and the listening
        // thread does not finish while a handler is still running.
        std::lock_guard lock(d->mutex);
        d->stopped = true;
    }
    d->stopping.notify_all();
    d->server.stop();
    // Already joined when the fake is destroyed during an outage.
    if (d->thread.joinable())
        d->thread.join();
}

void FakeBackend::comeUp()
{
    {
        std::lock_guard lock(d->mutex);
        // Reset before listening, or new stalls would end at once.
        d->stopped = false;
    }
    // The same port, because clients still hold the old address.
    if (!d->server.bind_to_port("127.0.0.1", d->port))
        qFatal("FakeBackend: port %d cannot be taken again", d->port);
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int FakeBackend::port() const
{
    return d->port;
}
QString FakeBackend::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(d->port);
}
QString FakeBackend::baseUrl() const
{
    return QStringLiteral("http://") + hostPort();
}

// Replaces an earlier standing answer; queued ones still go first.
void FakeBackend::on(const QString &method, const QString &path, FakeResponse response)
{
    std::lock_guard lock(d->mutex);
    d->standing[Impl::key(method, path)] = std::move(response);
}

void FakeBackend::on(const QString &method, const QString &path, int status, const QByteArray &body)
{
    on(method, path, FakeResponse{.status = status, .body = body, .headers = {}});
}

void FakeBackend::onJson(const QString &method, const QString &path, int status, const nlohmann::ordered_json &body)
{
    on(method, path, FakeResponse{.status = status, .body = QByteArray::fromStdString(body.dump()), .headers = {}});
}

void FakeBackend::queue(const QString &method, const QString &path, FakeResponse response)
{
    std::lock_guard lock(d->mutex);
    d->queued[Impl::key(method, path)].push_back(std::move(response));
}

// Key rules, their kept answers and the log stay.
void FakeBackend::clearScript()
{
    std::lock_guard lock(d->mutex);
    d->standing.clear();
    d->queued.clear();
}

void FakeBackend::honourIdempotencyKeys(const QString &path)
{
    std::lock_guard lock(d->mutex);
    // Creates an empty entry if there is none; a repeated call keeps the answers already held.
    d->keys[path];
}

// A POST answered 201, its replay and a 422 for another body count as one. Without a key rule
// every 2xx POST counts.
QList<RecordedRequest> FakeBackend::created(const QString &path) const
{
    QList<RecordedRequest> made;
    for (const RecordedRequest &request : requests(QStringLiteral("POST"), path))
        if (request.status >= 200 && request.status <= 299 && !request.replayed)
            made.append(request);
    return made;
}

QList<RecordedRequest> FakeBackend::requests() const
{
    std::lock_guard lock(d->mutex);
    // Returns a copy, so the caller can go through it while requests keep arriving.
    return d->log;
}

QList<RecordedRequest> FakeBackend::requests(const QString &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    // Takes no lock itself, since requests() does and the mutex is not recursive.
    for (const RecordedRequest &request : requests())
        if (request.method.compare(method, Qt::CaseInsensitive) == 0 && request.path == path)
            matching.append(request);
    return matching;
}

int FakeBackend::count(const QString &method, const QString &path) const
{
    return int(requests(method, path).size());
}

// Kept answers stay, so a retry after this is still logged as replayed and created() leaves it
// out.
void FakeBackend::clearLog()
{
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

QString RecordedRequest::header(const QString &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Tells an absent header from an empty one, which header() cannot; the key rule depends on it.
bool RecordedRequest::hasHeader(const QString &name) const
{
    for (const auto &entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RecordedRequest::queryValue(const QString &key) const
{
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

// The name must match exactly, and the first of several equal fields wins.
QString RecordedRequest::formValue(const QString &name) const
{
    for (const auto &[key, value] : form)
        if (key == name)
            return value;
    return {};
}

QStringList RecordedRequest::formNames() const
{
    QStringList names;
    for (const auto &entry : form)
        names << entry.first;
    return names;
}

// With size 0 the image is null and nothing is written, so the body stays empty.
FakeResponse FakeResponse::png(Qt::GlobalColor fill, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    FakeResponse response;
    response.body = bytes;
    response.contentType = "image/png";
    return response;
}
