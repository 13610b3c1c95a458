// Text folded for searching: lower case (case folding) with the accents
// removed, so "Café" and "CAFE" both become "cafe".
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace SearchText {

[[nodiscard]] QString fold(const QString &text);
// The same for UTF-8 text, answered in UTF-8; plain ASCII takes a short way.
[[nodiscard]] QByteArray foldUtf8(QByteArrayView utf8);

} // namespace SearchText
