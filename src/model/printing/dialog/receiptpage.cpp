#include "receiptpage.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

Q_LOGGING_CATEGORY(lcPrint, "tarvik.print")

namespace {
constexpr int kTimeLimitMs = 60'000;
constexpr double kMillimetresPerCssPixel = 25.4 / 96.0;
} // namespace

void OnlyImageInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    // The document itself arrives as a data: URL.
    const bool document = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        && (url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("about"));
    const bool logo = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage && url == m_image;
    if (!document && !logo) {
        qCInfo(lcPrint).noquote() << "blocked" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        info.block(true);
    }
}

ReceiptPage::ReceiptPage(const QString &html, const QUrl &image, QObject *parent)
    : QObject(parent)
{
    // Off the record: no cookies, cache or storage on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new OnlyImageInterceptor(image, m_profile));

    m_page = new QWebEnginePage(m_profile, this);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);

    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_loaded)
            return;
        m_loaded = ok;
        auto waiting = std::move(m_waiting);
        for (auto &next : waiting)
            next(ok);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        qCWarning(lcPrint) << "the receipt renderer stopped";
        fail();
    });
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(kTimeLimitMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        qCWarning(lcPrint) << "rendering the receipt took too long";
        fail();
    });
    m_page->setHtml(html);
}

ReceiptPage::~ReceiptPage()
{
    // The page must go before its profile.
    delete m_page;
}

void ReceiptPage::fail()
{
    m_deadline.stop();
    if (!m_loaded) {
        m_loaded = false;
        auto waiting = std::move(m_waiting);
        for (auto &next : waiting)
            next(false);
    }
    if (auto onFailure = std::exchange(m_onFailure, nullptr))
        onFailure();
}

void ReceiptPage::whenLoaded(std::function<void(bool)> next)
{
    if (m_loaded)
        next(*m_loaded);
    else
        m_waiting.push_back(std::move(next));
}

void ReceiptPage::measureHeight(std::function<void(std::optional<double>)> done)
{
    auto finish = std::make_shared<std::function<void(std::optional<double>)>>(std::move(done));
    m_onFailure = [finish] {
        if (*finish)
            std::exchange(*finish, nullptr)(std::nullopt);
    };
    m_deadline.start();
    whenLoaded([this, finish](bool ok) {
        if (!ok) {
            if (*finish)
                std::exchange(*finish, nullptr)(std::nullopt);
            return;
        }
        // Runs in the application's own script world, which stays available
        // while the page's scripts are disabled.
        m_page->runJavaScript(
            QStringLiteral("document.body.getBoundingClientRect().height"), QWebEngineScript::ApplicationWorld,
            [self = QPointer(this), finish](const QVariant &result) {
                if (self)
                    self->m_deadline.stop();
                bool isNumber = false;
                const double pixels = result.toDouble(&isNumber);
                if (*finish)
                    std::exchange(*finish, nullptr)(isNumber && pixels > 0
                                                        ? std::optional<double>(pixels * kMillimetresPerCssPixel)
                                                        : std::nullopt);
            });
    });
}

void ReceiptPage::toPdf(const QPageLayout &layout, std::function<void(QByteArray)> done)
{
    auto finish = std::make_shared<std::function<void(QByteArray)>>(std::move(done));
    m_onFailure = [finish] {
        if (*finish)
            std::exchange(*finish, nullptr)(QByteArray());
    };
    m_deadline.start();
    whenLoaded([this, finish, layout](bool ok) {
        if (!ok) {
            if (*finish)
                std::exchange(*finish, nullptr)(QByteArray());
            return;
        }
        m_page->printToPdf(
            [self = QPointer(this), finish](const QByteArray &pdf) {
                if (self)
                    self->m_deadline.stop();
                if (*finish)
                    std::exchange(*finish, nullptr)(pdf);
            },
            layout);
    });
}
