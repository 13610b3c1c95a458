// Amounts inside sentences of a right-to-left language. "26.50 AED" beside
// Arabic words is reordered by the bidirectional algorithm into "AED 26.50"
// (the digits take the direction of the words around them); isolated as a
// left-to-right run (U+2066 ... U+2069) it reads "26.50 AED" there too.
// Left-to-right texts are left as they are, byte for byte.
#pragma once
#include <QString>
#include <Qt>

namespace BidiText {

// 'run' isolated as left to right when it goes into a text laid out in
// 'direction' right to left; unchanged otherwise.
[[nodiscard]] QString leftToRight(const QString &run, Qt::LayoutDirection direction);
// The same in the application's direction (that of its language).
[[nodiscard]] QString leftToRight(const QString &run);

} // namespace BidiText
