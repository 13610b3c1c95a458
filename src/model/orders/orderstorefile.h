// The text of the order document store "order.json": one JSON object whose
// members are the queued order documents under their queue keys, in store
// order. Reading and writing it, without I/O; OrderStore does the files.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace OrderStoreFile {

// Key and document text (compact JSON), in store order.
using Entries = std::vector<std::pair<QString, QByteArray>>;

// The members of the file's object, each document as the text that is in the
// file. Nothing when the text is not one well-formed JSON object. A key given
// twice keeps its first place and its last document.
[[nodiscard]] std::optional<Entries> read(const QByteArray &bytes);

// The file's text for 'entries': "{", the members separated by ",", "}".
[[nodiscard]] QByteArray write(const Entries &entries);

} // namespace OrderStoreFile
