#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner that centres a window of outer size `outer` on `screen`:
// top = (screen height - window height) / 2, left likewise. A window larger
// than the screen gets a negative offset; nothing is clamped.
QPoint centredTopLeft(const QRect &screen, const QSize &outer);
