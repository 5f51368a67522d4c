#pragma once

#include "app/controls/glyphpixels.h"

#include <QColor>
#include <QImage>
#include <QFont>
#include <QList>
#include <QRect>
#include <QStaticText>
#include <QWidget>

#include <optional>

// A drawing surface with its own background and drawing colour and a user
// coordinate system (by default 100 × 100 units, origin top left, y down).
// Text is drawn at a current drawing position, given in those units. What is
// drawn stays on its canvas until it is cleared.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    QColor backColor() const { return m_backColor; }
    // Like clearing: a new background colour fills the whole surface.
    void setBackColor(const QColor &color);

    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color) { m_foreColor = color; }

    // The size of the surface in user units.
    void setScale(double width, double height);
    double scaleWidth() const { return m_scaleWidth; }
    double scaleHeight() const { return m_scaleHeight; }

    // Fills the surface with the background colour; the drawing position
    // goes back to (0, 0).
    void cls();

    // The drawing position: the top left of the next text drawn.
    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    // The extent of a text in the surface's font, in user units.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    // Draws a line of text at the drawing position in the drawing colour,
    // touching only the pixels of its glyphs; afterwards x is 0 and y has
    // grown by the text's height.
    void print(const QString &text);

    // The parts of a printed line: text that leaves the position right after
    // it, a move to a print column (from 1, each as wide as the font's
    // average character; a position already past it stays where it is, so a
    // long field never breaks the line), and the end of the line.
    void printPart(const QString &text);
    void tabToColumn(int column);
    void endLine();

    // The texts drawn since the surface was last cleared, with the drawing
    // position each started at: what the surface says, for assistive tools
    // and for checking what was drawn.
    struct DrawnText
    {
        double x, y;
        QString text;
    };
    const QList<DrawnText> &drawnTexts() const { return m_drawnTexts; }

    // Text is drawn without anti-aliasing unless switched on here: only then
    // does drawing the same text again in the background colour erase it
    // pixel for pixel.
    void setAntialiasedText(bool on) { m_antialiased = on; }

    // What the surface shows now (in device pixels).
    const QImage &canvas() const { return m_canvas; }

signals:
    void clicked();
    // After each text drawn, with drawnTexts() already holding it.
    void textDrawn(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The last text drawn, laid out in the drawing font, and the rectangle
    // its pixels can touch, relative to its top left.
    struct ShapedText
    {
        QString text;
        QFont font;  // as set on the surface
        bool antialiased = false;
        QFont drawingFont;
        QStaticText glyphs;
        QRectF extent;
        double advance = 0.0;  // in pixels
        // A falling character, drawn without a painter (unusable otherwise).
        std::optional<GlyphPixels> pixels;
    };
    struct LineMetrics
    {
        QFont font;
        double lineSpacing = 0.0, averageCharWidth = 0.0;  // in pixels
        bool known = false;
    };

    QImage blankCanvas() const;
    const ShapedText &shaped(const QString &text);
    const LineMetrics &lineMetrics() const;

    QImage m_canvas;
    QColor m_backColor = Qt::black;
    QColor m_foreColor = Qt::white;
    double m_scaleWidth = 100.0;
    double m_scaleHeight = 100.0;
    double m_currentX = 0.0;
    double m_currentY = 0.0;
    bool m_antialiased = false;
    QList<DrawnText> m_drawnTexts;
    ShapedText m_shaped;
    mutable LineMetrics m_lineMetrics;
    QColor m_filledWith;  // the colour of the last whole fill
    QRect m_drawnArea;    // what was drawn since then
};
