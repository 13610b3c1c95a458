#include "biditext.h"

#include <QGuiApplication>

namespace BidiText {

QString leftToRight(const QString &run, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft)
        return run;
    return QChar(0x2066) + run + QChar(0x2069); // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
}

QString leftToRight(const QString &run)
{
    return leftToRight(run, QGuiApplication::layoutDirection());
}

} // namespace BidiText
