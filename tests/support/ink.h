#pragma once

#include <QImage>
#include <QRect>

// The rectangle of the pixels that are not background, in canvas pixels.
inline QRect inkOf(const QImage &canvas, QRgb background)
{
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}
