/*
 * Halves the space left over on each axis.
 */
#include "app/centring.h"

#include <algorithm>

QPoint centredTopLeft(const QRect &available, const QSize &outer)
{
    // For 600 available and 800 outer, -100 becomes 0.
    const int top = std::max(0, (available.height() - outer.height()) / 2);
    const int left = std::max(0, (available.width() - outer.width()) / 2);
    return available.topLeft() + QPoint(left, top);
}
