// The client's own window (Main.qml with its shell) on an engine of its own,
// offscreen, and what a cashier sees in it: items found by text, accessible
// name or objectName, and the texts as the style renders them.
#pragma once
#include "app/myapp.h"
#include "app/qmlsetup.h"
#include "popups.h"

#include <QFont>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

namespace Shell {

inline QQuickItem *find(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
{
    if (!item->isVisible())
        return nullptr;
    if (match(item))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = find(child, match))
            return found;
    return nullptr;
}

inline void findAll(QQuickItem *item, const std::function<bool(QQuickItem *)> &match, QList<QQuickItem *> &found)
{
    if (!item->isVisible())
        return;
    if (match(item))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        findAll(child, match, found);
}

// The accessible name an item was given in QML, "" when none.
inline QString accessibleName(const QQuickItem *item)
{
    for (QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    return {};
}

// Items that draw a text: labels and the texts of controls, and the boxes
// of text fields and selectors.
inline bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput");
}

// The text an item was given to draw.
inline QString written(const QQuickItem *textItem)
{
    return textItem->property(textItem->inherits("QQuickTextInput") ? "displayText" : "text").toString();
}

// A text item's text as it is drawn: the case its font gives it, and "…"
// after it when it does not fit and is cut.
inline QString rendered(const QQuickItem *textItem)
{
    QString text = written(textItem);
    switch (textItem->property("font").value<QFont>().capitalization()) {
    case QFont::AllUppercase:
    case QFont::SmallCaps:
        text = text.toUpper();
        break;
    case QFont::AllLowercase:
        text = text.toLower();
        break;
    case QFont::Capitalize:
        for (qsizetype i = 0; i < text.size(); ++i)
            if (i == 0 || text.at(i - 1).isSpace())
                text[i] = text.at(i).toUpper();
        break;
    case QFont::MixedCase:
        break;
    }
    if (textItem->property("truncated").toBool())
        text += QChar(0x2026);
    return text;
}

// The client's window showing 'app'.
struct Window
{
    QQmlApplicationEngine engine;
    QStringList warnings;
    QQuickWindow *window = nullptr;

    explicit Window(MyApp &app, QSize size = {1280, 800})
    {
        QmlSetup::configure(engine);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &list) {
            for (const QQmlError &error : list)
                warnings << error.toString();
        });
        engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
        engine.load(QUrl(QStringLiteral("qrc:/Tarvik/app/Main.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (window)
            window->resize(size);
    }
    ~Window() { QmlSetup::tearDown(engine); }
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    [[nodiscard]] QQuickItem *root() const { return window->contentItem(); }

    // Waits until the shell is loaded and no screen transition runs.
    [[nodiscard]] bool settle() const
    {
        QQuickItem *stack = nullptr;
        if (!QTest::qWaitFor([&] { return (stack = named(QStringLiteral("stackView"))) != nullptr; }, 30000))
            return false;
        return QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, 30000);
    }

    [[nodiscard]] QQuickItem *named(const QString &objectName) const
    {
        return find(root(), [&](QQuickItem *item) { return item->objectName() == objectName; });
    }
    [[nodiscard]] QQuickItem *text(const QString &text) const
    {
        return find(root(), [&](QQuickItem *item) { return item->property("text").toString() == text; });
    }
    [[nodiscard]] QQuickItem *button(const QString &label) const
    {
        return find(root(), [&](QQuickItem *item) {
            return item->inherits("QQuickAbstractButton") && accessibleName(item) == label;
        });
    }
    // The text box of an InputField by its label.
    [[nodiscard]] QQuickItem *field(const QString &label) const
    {
        QQuickItem *input = find(root(), [&](QQuickItem *item) {
            return item->property("label").toString() == label && item->property("field").isValid();
        });
        return input ? input->property("field").value<QQuickItem *>() : nullptr;
    }

    // Every visible text as drawn, top to bottom.
    [[nodiscard]] QStringList renderedTexts() const
    {
        QList<QQuickItem *> items;
        findAll(root(), isText, items);
        QStringList texts;
        for (QQuickItem *item : items)
            if (!written(item).isEmpty() && item->opacity() > 0)
                texts << rendered(item);
        return texts;
    }

    void tap(QQuickItem *item) const
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
};

} // namespace Shell
