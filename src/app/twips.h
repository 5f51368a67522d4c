#pragma once

#include <QRect>

// The window is laid out in twips, 1/1440 inch. At the reference 96 dots per
// inch 15 twips make one pixel; Qt's own device-pixel scaling takes care of
// HiDPI screens, so positions are converted once into logical pixels.
constexpr int TWIPS_PER_PIXEL = 15;

constexpr int twipsToPixels(int twips)
{
    return twips / TWIPS_PER_PIXEL;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

constexpr QRect twipsRect(const QRect &twips)
{
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

// Fonts are given in points; at the reference 96 dpi a point is 4/3 pixel.
// Sizing fonts in pixels keeps text and layout in proportion whatever DPI the
// display reports.
constexpr int pointsToPixels(double points)
{
    return static_cast<int>(points * 96.0 / 72.0 + 0.5);
}
