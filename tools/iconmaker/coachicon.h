#pragma once

#include <QImage>

namespace iconmaker {

// Draws the coach's icon at size x size pixels: a keyboard with one key lit
// yellow and an arrow pointing at it, what the coach's window shows for every
// falling character. Sizes of 32 and below are pixel art in VGA colours only,
// so the lit key still stands out at 16 px; larger sizes are anti-aliased.
QImage renderCoachIcon(int size);

} // namespace iconmaker
