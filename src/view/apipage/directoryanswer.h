// Decoding of the company directory service's answer (one JSON object with
// the company's "name" and its backend "url"): pure, without I/O.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

struct DirectoryAnswer
{
    // Nothing when the field is missing or null.
    std::optional<QString> name;
    std::optional<QString> url;

    // Throws JsonError when the body is not a JSON object or either field
    // holds something other than text.
    [[nodiscard]] static DirectoryAnswer decode(const QByteArray &body);
};
