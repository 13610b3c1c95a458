// Waits on the popups of a window (menus, drawers, dialogs) instead of
// guessing how long their transitions take.
#pragma once
#include <QObject>
#include <QTest>

namespace Popups {

// True when no popup under 'root' is in an enter or exit transition: every
// visible popup is fully open ("opened"), so a tap lands where its items are.
inline bool settled(const QObject *root)
{
    const QList<QObject *> all = root->findChildren<QObject *>();
    for (const QObject *object : all)
        if (object->inherits("QQuickPopup") && object->property("visible").toBool()
            && !object->property("opened").toBool())
            return false;
    return true;
}

// Waits, within a bound, until settled(root).
[[nodiscard]] inline bool waitSettled(const QObject *root, int timeoutMs = 30000)
{
    return QTest::qWaitFor([root] { return settled(root); }, timeoutMs);
}

} // namespace Popups
