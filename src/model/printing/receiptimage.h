// The receipt drawn as one image for a receipt printer, in the receipt's
// language: English left to right; Arabic right to left, every line ending
// at the right margin and the amounts at the left; both, the Arabic label
// at the right and the English at the left of the amount's line (or on the
// line above it where the roll is too narrow). Product names print as the
// backend gave them, each run of a mixed name in its own direction; amounts
// always read "26.50 AED".
#pragma once
#include "receiptdata.h"

#include <QImage>

namespace ReceiptImage {

inline constexpr int kMargin = 4;  // dots left blank at either edge
inline constexpr int kPixels = 24; // the face's size: dots to the em
inline constexpr int kPitch = 32;  // dots from one line of text to the next
inline constexpr int kLogoMaxHeight = 200;

// 'dots' wide (the roll's dot width), as long as the receipt; Format_Mono,
// index 1 black. 'narrow': each line's quantity and total under its name.
[[nodiscard]] QImage draw(const ReceiptData &data, int dots, bool narrow);

} // namespace ReceiptImage
