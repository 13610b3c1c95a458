/*
 * Emits posted notices as a signal of one shared object, made on first use.
 */
#include "notices.h"

Notices *Notices::instance()
{
    static Notices *notices = new Notices;
    return notices;
}

void Notices::post(const QString &message, Kind kind)
{
    emit instance()->posted(message, kind);
}
