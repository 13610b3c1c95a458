// Mapping of the type words of column descriptions to SQL types.
#pragma once
#include <QString>

class ModelToDB
{
public:
    // "int" -> INTERGER, "String" -> TEXT, "double" -> DOUBLE (exact,
    // case-sensitive); any other word in upper case.
    [[nodiscard]] static QString checkdataType(const QString &word);
};
