#include "passwordaccess.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace {

// Qt Quick's interface of a text item, with the texts a password field may
// give out: the label as its name, and while the characters are hidden the
// text as shown on screen ("•" for each character) as its value and through
// the text interface.
class PasswordAccessible : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const PasswordAccess *marker = PasswordAccess::of(object());
            return marker ? marker->label() : QString();
        }
        if (kind == QAccessible::Value)
            return shownText();
        return QAccessibleQuickItem::text(kind);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return shownText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shownText().size()); }

    // The boundary search of the base interface reads text(int, int).
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }

    // A hidden text cannot be set through the interface either.
    void setText(QAccessible::Text kind, const QString &value) override
    {
        if (kind == QAccessible::Value && hidden())
            return;
        QAccessibleQuickItem::setText(kind, value);
    }

private:
    [[nodiscard]] bool hidden() const { return object()->property("echoMode").toInt() != 0; /* Normal */ }
    [[nodiscard]] QString shownText() const { return object()->property(hidden() ? "displayText" : "text").toString(); }
};

QAccessibleInterface *passwordAccessibleFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item && item->inherits("QQuickTextInput") && PasswordAccess::of(item))
        return new PasswordAccessible(item);
    return nullptr;
}

} // namespace

PasswordAccess::PasswordAccess(QObject *parent)
    : QObject(parent)
{
    // Installed after Qt Quick's own factory (its module is loaded by the
    // time a field is created), so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&passwordAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void PasswordAccess::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged();
}

PasswordAccess *PasswordAccess::of(const QObject *field)
{
    return field ? field->findChild<PasswordAccess *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
