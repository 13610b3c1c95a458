// One receipt loaded into an offscreen Qt WebEngine page that runs no
// JavaScript and loads nothing from the network except one image (the outlet
// logo): every other request is blocked by a URL request interceptor. The
// page can measure the receipt's height and render it to PDF. Results are
// handed to callbacks; a job that does not finish within a time limit, or
// whose renderer dies, ends with a failure.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QTimer>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>
#include <optional>
#include <vector>

class QWebEnginePage;
class QWebEngineProfile;

class OnlyImageInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    OnlyImageInterceptor(QUrl image, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_image(std::move(image))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QUrl m_image;
};

class ReceiptPage : public QObject
{
    Q_OBJECT

public:
    ReceiptPage(const QString &html, const QUrl &image, QObject *parent = nullptr);
    ~ReceiptPage() override;

    // The height of the laid-out receipt in millimetres, or nothing.
    void measureHeight(std::function<void(std::optional<double>)> done);
    // The receipt as PDF at 'layout'; empty on failure.
    void toPdf(const QPageLayout &layout, std::function<void(QByteArray)> done);

private:
    void whenLoaded(std::function<void(bool)> next);
    void fail();

    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QTimer m_deadline;
    std::optional<bool> m_loaded;
    std::vector<std::function<void(bool)>> m_waiting;
    std::function<void()> m_onFailure;
};
