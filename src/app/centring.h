#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner that centres a window of outer size `outer` within
// `available`, the part of the screen that panels and docks leave free. Where
// the window is wider or taller than that area it cannot be centred: it keeps
// its left or top edge on the area instead, so that its title bar and menus
// can still be reached and the rest is cut off at the right or the bottom.
QPoint centredTopLeft(const QRect &available, const QSize &outer);
