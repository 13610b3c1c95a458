// Text folded for searching: lower case (case folding) with the accents
// removed, so "Café" and "CAFE" both become "cafe".
#pragma once
#include <QString>

namespace SearchText {

[[nodiscard]] QString fold(const QString &text);

} // namespace SearchText
