// One column of a table declared at run time.
#pragma once
#include <QString>

struct Table
{
    QString columnName;
    QString dataType; // SQL type, as ModelToDB::checkdataType gives it
    QString nullSpec; // constraint text after the type: " NULL", "NULL", "NOT NULL"
};
