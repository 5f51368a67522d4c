#pragma once

#include <QColor>

// How well a legend reads on its key: contrast ratios from the relative
// luminance of the sRGB colors, as accessibility guidelines define them
// (1:1 for the same colour, 21:1 for black on white). Text wants 4.5:1.

double relativeLuminance(const QColor &color);
double contrastRatio(const QColor &a, const QColor &b);

// Black or white, whichever reads better on `fill`. One of the two always
// reaches 4.58:1, whatever the fill: a key's color alone never makes its
// legend unreadable.
QColor legendColorOn(const QColor &fill);
