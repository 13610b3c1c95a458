// A scriptable HTTP server on 127.0.0.1 (ephemeral port) that plays the
// company backend and the directory service in tests: a status, body and
// delay per method and path, and a log of every request with its headers,
// query and form fields in order.
#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

struct RecordedRequest
{
    QString method;
    QString path;
    QString query; // raw query text, still encoded
    QList<QPair<QString, QString>> headers;
    QByteArray body;                     // raw body (empty for multipart)
    QList<QPair<QString, QString>> form; // multipart fields in order
    int remotePort = 0;                  // the client's end of the connection
    int status = 0;                      // the status it was answered with
    bool replayed = false;               // answered again under its "Idempotency-Key"

    [[nodiscard]] QString header(const QString &name) const; // case-insensitive; "" when absent
    [[nodiscard]] bool hasHeader(const QString &name) const;
    [[nodiscard]] QString queryValue(const QString &key) const; // decoded
    [[nodiscard]] QString formValue(const QString &name) const;
    [[nodiscard]] QStringList formNames() const;
};

struct FakeResponse
{
    // A stalled answer waits until the fake is destroyed: no answer at all
    // (the connection is accepted and the request read), or the status, the
    // headers and the first body bytes and then nothing more.
    enum class Stall { None, Answer, Body };

    int status = 200;
    QByteArray body;
    int delayMs = 0;
    // With a charset the server sends the body uncompressed (its brotli is slow).
    QByteArray contentType = "application/json; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    Stall stall = Stall::None;
    // > 0: the body goes out in kTricklePieces pieces, this many milliseconds
    // apart (a slow network, so that a client can be stopped mid-download).
    int trickleMs = 0;
    static constexpr int kTricklePieces = 32;
    // The body sent again and again without end (chunked), until the client
    // hangs up.
    bool endless = false;

    // A 200 answer with a square PNG picture of one colour (tile pictures, logos).
    static FakeResponse png(Qt::GlobalColor fill, int size);
};

Q_DECLARE_METATYPE(FakeResponse::Stall)

class FakeBackend
{
public:
    FakeBackend();
    ~FakeBackend();
    FakeBackend(const FakeBackend &) = delete;
    FakeBackend &operator=(const FakeBackend &) = delete;

    [[nodiscard]] int port() const;
    // "127.0.0.1:PORT": what the directory service answers as the backend address.
    [[nodiscard]] QString hostPort() const;
    // "http://127.0.0.1:PORT"
    [[nodiscard]] QString baseUrl() const;

    // The answer to every request with this method and path (query ignored).
    void on(const QString &method, const QString &path, FakeResponse response);
    void on(const QString &method, const QString &path, int status, const QByteArray &body = {});
    void onJson(const QString &method, const QString &path, int status, const nlohmann::ordered_json &body);
    // One-shot answers, used in order before the standing answer of on().
    void queue(const QString &method, const QString &path, FakeResponse response);
    // Clears all scripted answers (unscripted requests answer 404).
    void clearScript();

    // The order key rule for POSTs to 'path', as a backend that honours
    // "Idempotency-Key": a key that got a 2xx answer gets that same answer
    // again (the request is logged as replayed and creates nothing); the
    // same key with another body is answered 422. Requests without the
    // header, and keys whose answers were not 2xx, are answered as scripted.
    void honourIdempotencyKeys(const QString &path);
    // The POSTs to 'path' that created something: answered 2xx, not replayed.
    [[nodiscard]] QList<RecordedRequest> created(const QString &path) const;

    // An outage: the port closes (connections are refused, stalled answers
    // end) until comeUp() listens on the same port again with the same script.
    void goDown();
    void comeUp();

    [[nodiscard]] QList<RecordedRequest> requests() const;
    [[nodiscard]] QList<RecordedRequest> requests(const QString &method, const QString &path) const;
    [[nodiscard]] int count(const QString &method, const QString &path) const;
    void clearLog();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
