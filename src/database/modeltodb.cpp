/*
 * Compares the word with each known type in turn; "string" matches none and gives STRING.
 */
#include "modeltodb.h"

QString ModelToDB::checkdataType(const QString &word)
{
    if (word == u"int")
        return QStringLiteral("INTERGER");
    if (word == u"String")
        return QStringLiteral("TEXT");
    if (word == u"double")
        return QStringLiteral("DOUBLE");
    return word.toUpper();
}
