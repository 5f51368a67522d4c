#include "coach/placement.h"

#include <algorithm>

QPoint besideGame(const QRect &game, const QSize &coach, const QRect &screen)
{
    int x = game.right() + 1;
    if (x + coach.width() - 1 > screen.right())
        x = game.left() - coach.width();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - coach.width()));
    const int y = std::clamp(game.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - coach.height()));
    return {x, y};
}
