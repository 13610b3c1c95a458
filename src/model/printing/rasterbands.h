// A one-bit image as ESC/POS raster commands (GS v 0, normal density), cut
// into bands of at most 255 rows each: a printer takes one band into its
// buffer at a time, and a band of a whole receipt would overflow most. Every
// band is the image's full width.
#pragma once
#include <QByteArray>
#include <QImage>

namespace EscPos {

inline constexpr int kBandRows = 255;

// 'image' in bands; a dot is inked where the image is dark. An image of
// another format than Format_Mono is thresholded first.
[[nodiscard]] QByteArray bands(const QImage &image);

} // namespace EscPos
