#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QStaticText>

class QImage;

// The pixels of one character drawn without anti-aliasing, ready to be set on
// a canvas without a painter. Such a glyph sets every pixel it covers to the
// drawing colour and leaves the rest alone, and Qt keeps where it starts in
// 1/64 pixel and rounds that to whole pixels: moved by a fraction, the glyph
// stays where it was until, from some fraction on, it sits a whole pixel
// further. So one drawing of it, and the fractions from which it sits a pixel
// further right and further down, give its pixels anywhere.
class GlyphPixels
{
public:
    // Lays the glyphs down, in white on black, at the fractions that tell
    // where they move (at most fifteen small drawings). Unusable (usable() false)
    // when a pixel is covered in part, when the glyphs change shape between
    // fractions, or when they move in any other way than that.
    GlyphPixels(const QStaticText &glyphs, const QFont &font, const QRectF &extent);

    bool usable() const { return m_usable; }

    // Sets the glyphs' pixels to `colour` on an RGB32 canvas as a painter
    // drawing them with their top left at `topLeft` would, clipped to it.
    void copyTo(QImage &canvas, QPointF topLeft, QRgb colour) const;

private:
    struct Run
    {
        int x, y, length;  // a row of covered pixels, from the glyphs' whole pixel
        bool operator==(const Run &other) const
        {
            return x == other.x && y == other.y && length == other.length;
        }
    };
    using Runs = QList<Run>;

    // The covered rows, drawn at `fraction` (in 1/64 pixel); false when a
    // pixel is covered in part or the glyphs reach the sheet's margin.
    bool lay(QPoint fraction, Runs &runs) const;
    // The least fraction along one axis from which the glyphs sit a pixel
    // further on (64: none); false when they move otherwise.
    bool stepAt(bool across, int &step) const;

    QStaticText m_glyphs;
    QFont m_font;
    QRect m_reach;  // the sheet, around the glyphs' whole pixel
    Runs m_runs;    // at fraction (0, 0)
    int m_stepX = 64, m_stepY = 64;
    bool m_usable = false;
};
