#include "app/controls/glyphpixels.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// Qt keeps a text's position in 1/64 pixel, cut towards zero.
int sixtyFourths(double pixels)
{
    return int(pixels * 64.0);
}

// Floor division by 64, also for positions left of or above the canvas.
int wholePixel(int sixtyFourths)
{
    return sixtyFourths >= 0 ? sixtyFourths / 64 : -((63 - sixtyFourths) / 64);
}

}  // namespace

GlyphPixels::GlyphPixels(const QStaticText &glyphs, const QFont &font, const QRectF &extent)
    : m_glyphs(glyphs), m_font(font), m_reach(extent.toAlignedRect().adjusted(-2, -2, 2, 2))
{
    m_usable = lay(QPoint(0, 0), m_runs) && !m_runs.isEmpty() && stepAt(true, m_stepX)
        && stepAt(false, m_stepY);
}

bool GlyphPixels::lay(QPoint fraction, Runs &runs) const
{
    QImage sheet(m_reach.size(), QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    painter.drawStaticText(
        QPointF(-m_reach.left() + fraction.x() / 64.0, -m_reach.top() + fraction.y() / 64.0), m_glyphs);
    painter.end();

    runs.clear();
    const QRgb covered = qRgb(255, 255, 255), untouched = qRgb(0, 0, 0);
    for (int y = 0; y < sheet.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(sheet.constScanLine(y));
        for (int x = 0; x < sheet.width();) {
            if (line[x] == untouched) {
                ++x;
                continue;
            }
            int end = x;
            while (end < sheet.width() && line[end] == covered)
                ++end;
            const bool onMargin = x == 0 || end == sheet.width() || y == 0 || y == sheet.height() - 1;
            if (end == x || onMargin)
                return false;
            runs.append({m_reach.left() + x, m_reach.top() + y, end - x});
            x = end;
        }
    }
    return true;
}

// Along the line Qt 6.4 draws text without anti-aliasing at whole pixels
// only: no face or hinting the game may meet (IPAGothic, DejaVu, Liberation;
// default, none, vertical or full hinting; 13 to 24 px, tried) moves a glyph
// across by any fraction, so the step across is always 64 and a fault in its
// half of copyTo() shows in no drawing. It is found like the step down, which
// does move, so that a font engine that places glyphs between pixels gets
// the same pixels as a painter, or none at all.
bool GlyphPixels::stepAt(bool across, int &step) const
{
    Runs moved = m_runs;
    for (Run &run : moved)
        (across ? run.x : run.y) += 1;
    const auto at = [across](int fraction) { return across ? QPoint(fraction, 0) : QPoint(0, fraction); };
    // Each drawing must be the first one, or the first one a pixel on.
    Runs runs;
    const auto movedAt = [&](int fraction, bool &isMoved) {
        if (!lay(at(fraction), runs))
            return false;
        isMoved = runs == moved;
        return isMoved || runs == m_runs;
    };
    bool isMoved = false;
    if (!movedAt(63, isMoved))
        return false;
    if (!isMoved) {
        step = 64;
        return true;
    }
    // The first fraction that moves it, between one that does not and one that does.
    int still = 0, moving = 63;
    while (moving - still > 1) {
        const int middle = (still + moving) / 2;
        if (!movedAt(middle, isMoved))
            return false;
        (isMoved ? moving : still) = middle;
    }
    step = moving;
    return true;
}

void GlyphPixels::copyTo(QImage &canvas, QPointF topLeft, QRgb colour) const
{
    const int x64 = sixtyFourths(topLeft.x()), y64 = sixtyFourths(topLeft.y());
    const int left = wholePixel(x64), top = wholePixel(y64);
    const int dx = left + (x64 - 64 * left >= m_stepX ? 1 : 0);
    const int dy = top + (y64 - 64 * top >= m_stepY ? 1 : 0);
    for (const Run &run : m_runs) {
        const int y = dy + run.y;
        const int from = std::max(0, dx + run.x);
        const int to = std::min(canvas.width(), dx + run.x + run.length);
        if (y < 0 || y >= canvas.height() || from >= to)
            continue;
        auto *line = reinterpret_cast<QRgb *>(canvas.scanLine(y));
        std::fill(line + from, line + to, colour);
    }
}
