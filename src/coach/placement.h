#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the coach's window goes beside the game's: to its right, top edges
// level, or to its left where the screen has no room on the right; kept on
// the screen either way. `coach` is the coach's size with its frame.
QPoint besideGame(const QRect &game, const QSize &coach, const QRect &screen);
