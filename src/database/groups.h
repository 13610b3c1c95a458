// One product group: a row of tbl_group.
#pragma once
#include <QString>
#include <optional>

struct Groups
{
    std::optional<qint64> id;
    std::optional<QString> name;

    friend bool operator==(const Groups &, const Groups &) = default;
};
