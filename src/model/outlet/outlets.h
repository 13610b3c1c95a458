// One outlet of the company: its id in text form, its name and address
// (either may be missing in the backend's answer).
#pragma once
#include <QString>
#include <optional>

struct Outlets
{
    QString id;
    std::optional<QString> name;
    std::optional<QString> address;

    friend bool operator==(const Outlets &, const Outlets &) = default;
};
