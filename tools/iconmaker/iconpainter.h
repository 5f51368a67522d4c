#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <array>

namespace iconmaker {

// The sixteen colours of the classic VGA text palette, in the usual order.
extern const std::array<QRgb, 16> kVgaPalette;

// The clear ground around and inside the letters.
extern const QRgb kClear;

// The font family the large sizes are drawn from, if it is not installed
// (Qt would quietly substitute another one); empty when all is well.
QString missingFont();

// Draws the Kestrava icon at size x size pixels. Sizes of 32 and below come out
// as crisp pixel art in VGA colours only; larger sizes are anti-aliased.
QImage renderIcon(int size);

// Maps every pixel that is mostly opaque to the nearest VGA colour, and every
// other one to kClear.
QImage quantiseToVga(const QImage &image);

// Number of distinct ARGB values in the image, kClear among them.
int distinctColours(const QImage &image);

} // namespace iconmaker
