// A barcode scanner that types like a keyboard (a "keyboard wedge"): it
// sends the characters of the code in a quick burst and then Enter. Key
// presses reach it through a filter on the window while no text field has
// the focus; a burst of at least two characters, each within kMaxGapMs of
// the one before, ended by Enter within kMaxGapMs, is a scan. Anything
// slower is a person typing and is left alone.
//
// The characters of a burst are kept exactly (leading zeros, letters,
// blanks). The time source is injectable so that tests decide the gaps.
#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>

class BarcodeScanner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selling screen")
    // The window whose key presses are watched; set by the view.
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    // Milliseconds from any fixed point, never going back.
    using TimeSource = std::function<qint64()>;
    static constexpr qint64 kMaxGapMs = 50;
    static constexpr int kMinLength = 2;

    explicit BarcodeScanner(QObject *parent = nullptr);
    ~BarcodeScanner() override;

    void setTimeSource(TimeSource source);
    // Scans are taken only while this answers true (e.g. while the screen
    // is on top); otherwise keys pass untouched and a burst is dropped.
    void setActive(std::function<bool()> active);

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // One key press with the text it types. Answers true when the key is
    // part of a scan and must not reach the focused item.
    bool keyPressed(int key, const QString &text);

signals:
    void scanned(const QString &code);
    // A character other than a blank was typed outside a text field (part
    // of a scan or not): whoever waits for Space to mean "press" (the
    // product grid) knows the keys are typing instead.
    void typing();
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool textFieldHasFocus() const;

    TimeSource m_now;
    std::function<bool()> m_active;
    QPointer<QQuickWindow> m_window;
    QString m_burst;
    qint64 m_last = 0;
};
