// Text for a receipt printer's code page. A character the code page cannot
// show is folded to the nearest it can (accents dropped: "é" prints "e",
// "ß" prints "ss") and only then to "?", so a name never prints as garbage.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace ReceiptText {

// The ESC t number that selects a code page ("cp437", "cp850", ...) on the
// printer; -1 for an unknown name.
[[nodiscard]] int codePageNumber(const QString &codePage);

// 'text' in the code page, folded where it cannot be shown. Control
// characters become spaces: the text can never be read as a command.
[[nodiscard]] QByteArray encode(const QString &text, const QString &codePage);

// 'text' can be written in the code page as it is, nothing folded.
[[nodiscard]] bool writable(const QString &text, const QString &codePage);

// 'text' (in the code page already, one byte a column) in lines of at most
// 'width' columns, broken between words, inside a word only when it is
// longer than a line; one empty line for an empty text.
[[nodiscard]] QList<QByteArray> wrap(const QByteArray &text, qsizetype width);

// The character without its accents or as its plain-letter spelling; the
// character itself when there is none.
[[nodiscard]] QString fold(char32_t character);

} // namespace ReceiptText
