#include "barcodescanner.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

BarcodeScanner::BarcodeScanner(QObject *parent)
    : QObject(parent)
    , m_now(monotonicMs)
    , m_active([] { return true; })
{
}

BarcodeScanner::~BarcodeScanner()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void BarcodeScanner::setTimeSource(TimeSource source)
{
    m_now = source ? std::move(source) : TimeSource(monotonicMs);
}

void BarcodeScanner::setActive(std::function<bool()> active)
{
    m_active = std::move(active);
}

void BarcodeScanner::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    m_burst.clear();
    emit windowChanged();
}

bool BarcodeScanner::keyPressed(int key, const QString &text)
{
    const qint64 now = m_now();
    const bool quick = !m_burst.isEmpty() && now - m_last <= kMaxGapMs;

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString code = m_burst;
        m_burst.clear();
        if (!quick || code.size() < kMinLength)
            return false;
        emit scanned(code);
        return true;
    }
    // Modifiers (a scanner presses Shift for capitals) type nothing and
    // leave the burst as it is.
    if (text.isEmpty())
        return false;
    if (!text.at(0).isPrint()) {
        m_burst.clear();
        return false;
    }
    m_burst = quick ? m_burst + text : text;
    m_last = now;
    if (text != QLatin1String(" "))
        emit typing();
    // Typed characters do nothing on the screen while no text field has the
    // focus, but a blank would press a focused button: only a blank inside
    // a burst is kept from it.
    return !(text == QLatin1String(" ") && m_burst.size() == 1);
}

bool BarcodeScanner::textFieldHasFocus() const
{
    const QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    return focused && (focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit"));
}

bool BarcodeScanner::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a window being destroyed still sends events (its last
    // Hide) but is no QQuickWindow any more, and m_window must not be read
    // as one then.
    if (event->type() != QEvent::KeyPress || watched != m_window)
        return QObject::eventFilter(watched, event);
    if (!m_active() || textFieldHasFocus()) {
        m_burst.clear();
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    return keyPressed(key->key(), key->text());
}
