#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where the coach's window goes so that it covers none of the game's: in the
// free strip right of the game, left of it, below or above it, whichever
// holds the window largest (in that order when two hold it alike). Beside
// the game the top edges are level, above or below it the window is centred
// on it; kept on the screen either way. A strip that cannot hold it at its
// preferred size holds it smaller, down to `smallest`, shrunk evenly between
// the two sizes (the keyboard in it keeps its proportions); a strip that
// cannot hold even that is no place. No place at all: nullopt, and the
// window stays where it is.
// Every rectangle and size is a window's outside, frame included.
std::optional<QRect> freePlaceBeside(const QRect &game, const QSize &preferred, const QSize &smallest,
                                     const QRect &screen);
