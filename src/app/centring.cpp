#include "app/centring.h"

QPoint centredTopLeft(const QRect &screen, const QSize &outer)
{
    const int top = (screen.height() - outer.height()) / 2;
    const int left = (screen.width() - outer.width()) / 2;
    return screen.topLeft() + QPoint(left, top);
}
