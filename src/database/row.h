// A row handed to an insert or update: column names with their values, in order.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

using Row = QList<QPair<QString, QVariant>>;
// A row read back: column name to value.
using RowMap = QVariantMap;
