// What a window draws, checked by geometry: its controls (buttons, tiles,
// fields, selectors) and its texts, each reachable whole (inside the window,
// or inside what its scroll view can scroll into view), none overlapping
// another, every text drawn whole, every control at least 44 x 44 px.
#pragma once
#include "shellfixture.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <private/qquickitem_p.h>

namespace ScreenLayout {

inline constexpr qreal kTouchTarget = 44;
inline constexpr qreal kSlack = 0.5; // rounding of the layouts

// The accessible role an item was given in QML; NoRole when none.
inline int accessibleRole(const QQuickItem *item)
{
    for (QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("role").toInt();
    return QAccessible::NoRole;
}

// What a cashier can press, type into or choose from.
inline bool isControl(const QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox"))
        return true;
    if (item->inherits("QQuickTextInput"))
        return true;
    const int role = accessibleRole(item);
    return role == QAccessible::Button || role == QAccessible::EditableText || role == QAccessible::ComboBox;
}

inline bool isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") && !item->property("text").toString().isEmpty();
}

inline qreal effectiveOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (const QQuickItem *it = item; it; it = it->parentItem())
        opacity *= it->opacity();
    return opacity;
}

inline QQuickItem *flickableOf(const QQuickItem *contentItem)
{
    QQuickItem *parent = contentItem->parentItem();
    if (parent && parent->inherits("QQuickFlickable")
        && parent->property("contentItem").value<QQuickItem *>() == contentItem)
        return parent;
    return nullptr;
}

// The nearest scroll view an item lies in, nullptr when none.
inline QQuickItem *scrollerOf(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it && it->parentItem(); it = it->parentItem())
        if (QQuickItem *flickable = flickableOf(it->parentItem()))
            return flickable;
    return nullptr;
}

// A name for messages: class, objectName, text or accessible name.
inline QString describe(const QQuickItem *item)
{
    QString name = item->objectName();
    if (name.isEmpty())
        name = item->property("text").toString();
    if (name.isEmpty())
        name = Shell::accessibleName(item);
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), name);
}

inline QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The part of the item a cashier can see, in its own coordinates: the
// painted text of a text, the typed text (or the cursor, when there is none)
// of a text field, any other item's whole box.
inline QRectF drawnRect(const QQuickItem *item)
{
    const qreal left = item->property("leftPadding").toReal();
    const qreal right = item->property("rightPadding").toReal();
    const qreal top = item->property("topPadding").toReal();
    const qreal bottom = item->property("bottomPadding").toReal();
    if (item->inherits("QQuickText")) {
        // Placed in the room inside the padding as its alignment says.
        const qreal w = item->property("contentWidth").toReal();
        const qreal h = item->property("contentHeight").toReal();
        const qreal roomW = item->width() - left - right;
        const qreal roomH = item->height() - top - bottom;
        qreal x = left;
        switch (item->property("effectiveHorizontalAlignment").toInt()) {
        case Qt::AlignRight:
            x += roomW - w;
            break;
        case Qt::AlignHCenter:
            x += (roomW - w) / 2;
            break;
        default:
            break;
        }
        qreal y = top;
        switch (item->property("verticalAlignment").toInt()) {
        case Qt::AlignBottom:
            y += roomH - h;
            break;
        case Qt::AlignVCenter:
            y += (roomH - h) / 2;
            break;
        default:
            break;
        }
        return QRectF(x, y, w, h);
    }
    if (item->inherits("QQuickTextInput")) {
        // Positions are given inside the padding.
        const int length = item->property("length").toInt();
        QRectF first;
        QRectF last;
        QMetaObject::invokeMethod(const_cast<QQuickItem *>(item), "positionToRectangle", Q_RETURN_ARG(QRectF, first),
                                  Q_ARG(int, 0));
        QMetaObject::invokeMethod(const_cast<QQuickItem *>(item), "positionToRectangle", Q_RETURN_ARG(QRectF, last),
                                  Q_ARG(int, length));
        return first.united(last).translated(left, top);
    }
    return QRectF(0, 0, item->width(), item->height());
}

// The room a text item has for its text, in its own coordinates.
inline QRectF textRoom(const QQuickItem *item)
{
    const qreal left = item->property("leftPadding").toReal();
    const qreal right = item->property("rightPadding").toReal();
    return QRectF(left, 0, item->width() - left - right, item->height());
}

// Whether the item is laid out right to left (LayoutMirroring).
inline bool mirrored(const QQuickItem *item)
{
    return QQuickItemPrivate::get(item)->effectiveLayoutMirror;
}

// Empty when the text starts where lines start in the window's direction
// (left, or right in a right-to-left language), or is centred in its room.
inline QString misaligned(const QQuickItem *item)
{
    const QRectF room = textRoom(item);
    const QRectF text = drawnRect(item);
    const qreal leftGap = text.left() - room.left();
    const qreal rightGap = room.right() - text.right();
    if (leftGap + rightGap <= 2 || std::abs(leftGap - rightGap) <= 2)
        return {};
    const bool rtl = mirrored(item);
    const qreal leadingGap = rtl ? rightGap : leftGap;
    const qreal trailingGap = rtl ? leftGap : rightGap;
    if (leadingGap <= trailingGap)
        return {};
    return QStringLiteral("starts %1 px from its %2 end, %3 px from the other")
        .arg(leadingGap)
        .arg(rtl ? QStringLiteral("right") : QStringLiteral("left"))
        .arg(trailingGap);
}

// Whether 'inner' lies inside [low, high] on one axis.
inline bool within(qreal start, qreal length, qreal low, qreal high)
{
    return start >= low - kSlack && start + length <= high + kSlack;
}

// Empty when the item can be seen whole, with the scroll views it lies in
// scrolled to it; otherwise what cuts it.
inline QString cutBy(const QQuickItem *item)
{
    QRectF r = drawnRect(item);
    if (r.width() <= 0 || r.height() <= 0)
        return QStringLiteral("has no size");
    const QQuickItem *current = item;
    while (QQuickItem *parent = current->parentItem()) {
        r = current->mapRectToItem(parent, r);
        if (QQuickItem *flick = flickableOf(parent)) {
            // 'r' is in the content's coordinates: whole within what the
            // view can scroll to, and placed where scrolling shows it.
            const qreal contentW = flick->property("contentWidth").toReal();
            const qreal contentH = flick->property("contentHeight").toReal();
            const qreal originX = flick->property("originX").toReal();
            const qreal originY = flick->property("originY").toReal();
            const qreal left = flick->property("leftMargin").toReal();
            const qreal right = flick->property("rightMargin").toReal();
            const qreal top = flick->property("topMargin").toReal();
            const qreal bottom = flick->property("bottomMargin").toReal();
            const int direction = flick->property("flickableDirection").toInt(); // Auto 0, H 1, V 2, both 3
            const bool canX = (direction == 1 || direction == 3 || (direction == 0 && contentW > flick->width()))
                && contentW + left + right > flick->width() + kSlack;
            const bool canY = (direction == 2 || direction == 3 || (direction == 0 && contentH > flick->height()))
                && contentH + top + bottom > flick->height() + kSlack;
            const qreal contentX = flick->property("contentX").toReal();
            const qreal contentY = flick->property("contentY").toReal();
            QRectF shown = r.translated(-contentX, -contentY); // in the view's coordinates
            if (canX) {
                if (!within(r.x(), r.width(), originX - left, originX + contentW + right)
                    || r.width() > flick->width() + kSlack)
                    return QStringLiteral("reaches past the sideways scroll of %1").arg(describe(flick));
                shown.moveLeft(std::clamp(shown.x(), 0.0, std::max(0.0, flick->width() - r.width())));
            }
            if (canY) {
                if (!within(r.y(), r.height(), originY - top, originY + contentH + bottom)
                    || r.height() > flick->height() + kSlack)
                    return QStringLiteral("reaches past the scroll of %1").arg(describe(flick));
                shown.moveTop(std::clamp(shown.y(), 0.0, std::max(0.0, flick->height() - r.height())));
            }
            if (!within(shown.x(), shown.width(), 0, flick->width())
                || !within(shown.y(), shown.height(), 0, flick->height()))
                return QStringLiteral("at %1, out of %2 %3 that does not scroll there")
                    .arg(rectText(shown), describe(flick), rectText(QRectF(0, 0, flick->width(), flick->height())));
            r = shown;
            current = flick;
            continue;
        }
        if (parent->clip()
            && (!within(r.x(), r.width(), 0, parent->width()) || !within(r.y(), r.height(), 0, parent->height())))
            return QStringLiteral("at %1, cut by %2 %3")
                .arg(rectText(r), describe(parent), rectText(QRectF(0, 0, parent->width(), parent->height())));
        current = parent;
    }
    const QQuickWindow *window = item->window();
    if (!within(r.x(), r.width(), 0, window->width()) || !within(r.y(), r.height(), 0, window->height()))
        return QStringLiteral("at %1, out of the window %2x%3")
            .arg(rectText(r))
            .arg(window->width())
            .arg(window->height());
    return {};
}

inline bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *it = item->parentItem(); it; it = it->parentItem())
        if (it == ancestor)
            return true;
    return false;
}

// The layers of a window: the screen, and each popup that is open over it
// (menus, panels, dialogs, selectors' lists, tooltips).
inline QList<QQuickItem *> layers(const QQuickWindow *window)
{
    QList<QQuickItem *> result;
    QQuickItem *overlay = nullptr;
    for (QQuickItem *child : window->contentItem()->childItems())
        if (child->inherits("QQuickOverlay"))
            overlay = child;
    for (QQuickItem *child : window->contentItem()->childItems())
        if (child != overlay)
            result << child;
    if (overlay)
        for (QQuickItem *popup : overlay->childItems())
            if (popup->isVisible() && !popup->inherits("QQuickOverlay"))
                result << popup;
    return result;
}

// The controls and the texts drawn under 'item', in drawing order.
inline void collect(QQuickItem *item, QList<QQuickItem *> &controls, QList<QQuickItem *> &texts)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (isControl(item))
        controls << item;
    else if (isTextItem(item))
        texts << item;
    for (QQuickItem *child : item->childItems())
        collect(child, controls, texts);
}

// The control an item belongs to (itself when it is one), nullptr when none.
inline const QQuickItem *controlOf(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem())
        if (isControl(it))
            return it;
    return nullptr;
}

// The faults of what one layer draws; empty when none.
inline QStringList faults(QQuickItem *layer)
{
    QList<QQuickItem *> controls;
    QList<QQuickItem *> texts;
    collect(layer, controls, texts);

    QStringList found;
    for (QQuickItem *control : controls) {
        if (const QString cut = cutBy(control); !cut.isEmpty())
            found << QStringLiteral("%1 %2").arg(describe(control), cut);
        if (control->width() < kTouchTarget - kSlack || control->height() < kTouchTarget - kSlack)
            found << QStringLiteral("%1 is %2x%3, smaller than a touch target")
                         .arg(describe(control))
                         .arg(control->width())
                         .arg(control->height());
    }
    for (QQuickItem *field : controls) {
        if (!field->inherits("QQuickTextInput"))
            continue;
        if (const QString wrong = misaligned(field); !wrong.isEmpty())
            found << QStringLiteral("the text of %1 %2").arg(describe(field), wrong);
    }
    for (QQuickItem *text : texts) {
        const QString written = Shell::written(text);
        if (const QQuickItem *control = controlOf(text)) {
            const QRectF drawn = text->mapRectToItem(control, drawnRect(text));
            if (!within(drawn.x(), drawn.width(), 0, control->width())
                || !within(drawn.y(), drawn.height(), 0, control->height()))
                found << QStringLiteral("\"%1\" at %2 reaches out of %3 %4")
                             .arg(written, rectText(drawn), describe(control),
                                  rectText(QRectF(0, 0, control->width(), control->height())));
        }
        if (const QString wrong = misaligned(text); !wrong.isEmpty())
            found << QStringLiteral("\"%1\" %2").arg(written, wrong);
        if (text->property("truncated").toBool())
            found << QStringLiteral("\"%1\" is cut short").arg(written);
        else if (text->property("wrapMode").toInt() == 0
                 && text->property("contentWidth").toReal() > text->width() + kSlack)
            found << QStringLiteral("\"%1\" is %2 wide in a place %3 wide")
                         .arg(written)
                         .arg(text->property("contentWidth").toReal())
                         .arg(text->width());
        else if (const QString cut = cutBy(text); !cut.isEmpty())
            found << QStringLiteral("\"%1\" %2").arg(written, cut);
    }
    // Overlaps between what lies in the same scroll view (or in none):
    // a floating button over a scrolling list is not one.
    QList<QQuickItem *> drawn = controls + texts;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        for (qsizetype j = i + 1; j < drawn.size(); ++j) {
            QQuickItem *a = drawn[i];
            QQuickItem *b = drawn[j];
            // A control's own texts lie inside it.
            if (isAncestor(a, b) || isAncestor(b, a) || scrollerOf(a) != scrollerOf(b)
                || (controlOf(a) && controlOf(a) == controlOf(b)))
                continue;
            const QRectF ra = a->mapRectToScene(drawnRect(a));
            const QRectF rb = b->mapRectToScene(drawnRect(b));
            const QRectF both = ra.intersected(rb);
            if (both.width() > 1 && both.height() > 1)
                found
                    << QStringLiteral("%1 %2 overlaps %3 %4").arg(describe(a), rectText(ra), describe(b), rectText(rb));
        }
    }
    return found;
}

// The faults of everything the window draws.
inline QStringList faults(const QQuickWindow *window)
{
    QStringList found;
    for (QQuickItem *layer : layers(window))
        found << faults(layer);
    return found;
}

// How many controls and texts the window draws (what faults() checks).
inline QPair<int, int> drawnCounts(const QQuickWindow *window)
{
    QPair<int, int> counts;
    for (QQuickItem *layer : layers(window)) {
        QList<QQuickItem *> controls;
        QList<QQuickItem *> texts;
        collect(layer, controls, texts);
        counts.first += int(controls.size());
        counts.second += int(texts.size());
    }
    return counts;
}

// Whether the item is seen whole as the window draws it now, with no
// scrolling: inside the window and inside every item that clips it.
inline bool seenNow(const QQuickItem *item)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QRectF seen(0, 0, item->window()->width(), item->window()->height());
    for (const QQuickItem *it = item->parentItem(); it; it = it->parentItem())
        if (it->clip())
            seen &= it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
    return seen.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(r);
}

} // namespace ScreenLayout
