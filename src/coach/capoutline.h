#pragma once

#include "coach/keyboardlayout.h"

#include <QPainterPath>

// The outline of a key's cap in pixels, `unit` pixels to the key pitch and the
// keyboard's top left at `origin`: its place less `gap` pixels all round,
// corners rounded by `radius` pixels. An L-shaped Enter is one shape.
QPainterPath capOutline(const KeyCap &key, double unit, QPointF origin, double gap, double radius);

// The part of a cap its legends go in: the whole cap, or the upper part of an
// L-shaped Enter.
QRectF capFace(const KeyCap &key, double unit, QPointF origin, double gap);
