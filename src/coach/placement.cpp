/*
 * Tries the four strips of screen around the game's window and picks the one where the coach's
 * window fits best. In each strip the fit is worked out for width and height separately, and the
 * worse of the two decides. That one number then sizes the window in both directions, and the side
 * settles where in the strip it goes.
 */
#include "coach/placement.h"

#include <algorithm>
#include <cmath>

namespace {

enum class Side { Right, Left, Below, Above };

// How far from `smallest` (0) to `preferred` (1) a window fits in `room`
// along one direction; below 0 when not even the smallest does.
double fitIn(int room, int preferred, int smallest)
{
    if (room >= preferred)
        return 1.0;
    // With no span between the two sizes there is nothing to divide by below: the window fits
    // whole or not at all.
    if (preferred <= smallest)
        return room >= smallest ? 1.0 : -1.0;
    return double(room - smallest) / (preferred - smallest);
}

QRect freeStrip(Side side, const QRect &game, const QRect &screen)
{
    switch (side) {
    // QRect::right() is the last column inside the rectangle, so the first free one is one further
    // on.
    case Side::Right: return QRect(QPoint(game.right() + 1, screen.top()), screen.bottomRight());
    case Side::Left: return QRect(screen.topLeft(), QPoint(game.left() - 1, screen.bottom()));
    case Side::Below: return QRect(QPoint(screen.left(), game.bottom() + 1), screen.bottomRight());
    case Side::Above: return QRect(screen.topLeft(), QPoint(screen.right(), game.top() - 1));
    }
    return {};
}

int clampInto(int wanted, int low, int high)
{
    // std::clamp needs low <= high; should high fall below low, low is the answer.
    return std::clamp(wanted, low, std::max(low, high));
}

QPoint placeIn(Side side, const QRect &strip, const QSize &size, const QRect &game)
{
    const int lastX = strip.right() + 1 - size.width();
    const int lastY = strip.bottom() + 1 - size.height();
    const int centred = game.left() + (game.width() - size.width()) / 2;
    switch (side) {
    case Side::Right: return {strip.left(), clampInto(game.top(), strip.top(), lastY)};
    case Side::Left: return {lastX, clampInto(game.top(), strip.top(), lastY)};
    case Side::Below: return {clampInto(centred, strip.left(), lastX), strip.top()};
    case Side::Above: return {clampInto(centred, strip.left(), lastX), lastY};
    }
    return {};
}

}  // namespace

std::optional<QRect> freePlaceBeside(const QRect &game, const QSize &preferred, const QSize &smallest,
                                     const QRect &screen)
{
    std::optional<QRect> best;
    double bestFit = -1.0;
    for (const Side side : {Side::Right, Side::Left, Side::Below, Side::Above}) {
        const QRect strip = freeStrip(side, game, screen).intersected(screen);
        if (strip.isEmpty())
            continue;
        const double fit = std::min(fitIn(strip.width(), preferred.width(), smallest.width()),
                                    fitIn(strip.height(), preferred.height(), smallest.height()));
        // A fit equal to the best so far loses, so the earlier side keeps a tie; a fit of exactly
        // 0 still beats the starting -1.
        if (fit < 0 || fit <= bestFit)
            continue;
        // Smallest 600, preferred 1000 and a fit of 0.5 give 800, capped at the strip's room.
        const auto between = [fit](int least, int most, int room) {
            return std::min(room, int(std::lround(least + fit * (most - least))));
        };
        const QSize size(between(smallest.width(), preferred.width(), strip.width()),
                         between(smallest.height(), preferred.height(), strip.height()));
        best = QRect(placeIn(side, strip, size, game), size);
        bestFit = fit;
    }
    return best;
}
