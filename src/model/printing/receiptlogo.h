// The outlet logo for receipts printed in ESC/POS. When it is downloaded it
// is checked (at most kMaxBytes, at most kMaxSide pixels on a side), scaled
// to the roll and dithered to black and white once, off the screen's
// thread, and kept on disk and in memory in that form: a receipt only ever
// takes the kept image, which is already its raster. A logo not yet
// downloaded is fetched in the background for the next receipt, never
// waited for.
#pragma once
#include <QImage>
#include <QUrl>

namespace ReceiptLogo {

inline constexpr qint64 kMaxBytes = qint64(8) << 20;
inline constexpr int kMaxSide = 4096;
inline constexpr int kMaxHeight = 200; // dots, as EscPos::raster prints it

// The logo of 'source' made for a roll 'dots' wide: black and white, at most
// 'dots' wide and kMaxHeight high. A null image when it is not kept yet (a
// fetch is then started unless one is running), or is no image or too big.
[[nodiscard]] QImage cached(const QUrl &source, int dots);

// The logo in its receipt form: scaled down to fit 'dots' x kMaxHeight,
// transparent parts white, dithered to black and white. Null when 'encoded'
// is no image, or larger than the bounds.
[[nodiscard]] QImage prepare(const QByteArray &encoded, int dots);

// The file the receipt form of 'source' for 'dots' is kept in.
[[nodiscard]] QString filePath(const QUrl &source, int dots);

} // namespace ReceiptLogo
