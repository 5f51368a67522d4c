#include "app/controls/picturebox.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setBackColor(const QColor &color)
{
    m_backColor = color;
    cls();
}

void PictureBox::setScale(double width, double height)
{
    m_scaleWidth = width;
    m_scaleHeight = height;
}

QImage PictureBox::blankCanvas() const
{
    // The canvas has the screen's device pixels, so text drawn into it stays
    // sharp on HiDPI screens.
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_backColor);
    return image;
}

void PictureBox::cls()
{
    // Only what was drawn since the last clearing needs to reach the screen
    // again; a new colour or size repaints the whole surface.
    const bool sameSurface = !m_canvas.isNull() && m_filledWith == m_backColor
        && m_canvas.size() == size() * devicePixelRatioF();
    if (sameSurface) {
        m_canvas.fill(m_backColor);
        update(m_drawnArea);
    } else {
        m_canvas = blankCanvas();
        m_filledWith = m_backColor;
        update();
    }
    m_drawnArea = QRect();
    m_currentX = 0.0;
    m_currentY = 0.0;
    m_drawnTexts.clear();
}

double PictureBox::textWidth(const QString &text) const
{
    return QFontMetricsF(font()).horizontalAdvance(text) * m_scaleWidth / qMax(1, width());
}

double PictureBox::textHeight(const QString &) const
{
    return lineMetrics().lineSpacing * m_scaleHeight / qMax(1, height());
}

const PictureBox::LineMetrics &PictureBox::lineMetrics() const
{
    // Asked on every line drawn; the font changes seldom.
    if (m_lineMetrics.font != font() || !m_lineMetrics.known) {
        const QFontMetricsF metrics(font());
        m_lineMetrics = {font(), metrics.lineSpacing(), metrics.averageCharWidth(), true};
    }
    return m_lineMetrics;
}

void PictureBox::print(const QString &text)
{
    printPart(text);
    endLine();
}

void PictureBox::tabToColumn(int column)
{
    const double columnWidth = lineMetrics().averageCharWidth * m_scaleWidth / qMax(1, width());
    m_currentX = qMax(m_currentX, columnWidth * (column - 1));
}

void PictureBox::endLine()
{
    m_currentX = 0.0;
    m_currentY += textHeight(QString());
}

const PictureBox::ShapedText &PictureBox::shaped(const QString &text)
{
    if (m_shaped.text != text || m_shaped.font != font() || m_shaped.antialiased != m_antialiased
        || m_shaped.glyphs.text().isNull()) {
        QFont drawingFont = font();
        drawingFont.setStyleStrategy(m_antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
        m_shaped.text = text;
        m_shaped.font = font();
        m_shaped.antialiased = m_antialiased;
        m_shaped.drawingFont = drawingFont;
        m_shaped.advance = QFontMetricsF(font()).horizontalAdvance(text);
        m_shaped.glyphs = QStaticText(text);
        m_shaped.glyphs.setTextFormat(Qt::PlainText);
        m_shaped.glyphs.prepare(QTransform(), drawingFont);
        // The ink may reach past the advance and the line (bold and italic
        // faces lean out of it); a pixel more on every side covers the
        // rounding of a position between pixels.
        const QFontMetricsF metrics(drawingFont);
        const QRectF line(0, 0, metrics.horizontalAdvance(text), metrics.height());
        const QRectF ink = metrics.boundingRect(text).translated(0, metrics.ascent());
        m_shaped.extent = line.united(ink).adjusted(-1, -1, 1, 1);
        m_shaped.pixels.reset();
        // One character moves by whole pixels as a unit; a longer text's
        // glyphs each round on their own.
        if (!m_antialiased && text.size() == 1)
            m_shaped.pixels.emplace(m_shaped.glyphs, drawingFont, m_shaped.extent);
    }
    return m_shaped;
}

void PictureBox::printPart(const QString &text)
{
    // The play field draws the same character again and again, and draws it
    // once more in the background colour to erase it: its glyphs are laid out
    // once, their pixels set without a painter where that gives the same
    // pixels, and only their rectangle goes to the screen.
    const ShapedText &shape = shaped(text);
    const QPointF topLeft(m_currentX * width() / m_scaleWidth, m_currentY * height() / m_scaleHeight);

    // A colour that lets the background through is blended, and a canvas for
    // a HiDPI screen scales the glyphs: a painter does those.
    const QRgba64 colour = m_foreColor.rgba64();
    if (shape.pixels && shape.pixels->usable() && colour.isOpaque()
        && m_canvas.devicePixelRatio() == 1.0 && m_canvas.format() == QImage::Format_RGB32) {
        shape.pixels->copyTo(m_canvas, topLeft, colour.toArgb32());
    } else {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, m_antialiased);
        painter.setFont(shape.drawingFont);
        painter.setPen(m_foreColor);
        painter.drawStaticText(topLeft, shape.glyphs);
    }

    const QRect touched = shape.extent.translated(topLeft).toAlignedRect() & rect();
    m_drawnArea |= touched;
    m_drawnTexts.append({m_currentX, m_currentY, text});
    m_currentX += shape.advance * m_scaleWidth / qMax(1, width());
    update(touched);
    emit textDrawn(text);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    const qreal ratio = m_canvas.devicePixelRatio();
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                        area.height() * ratio);
    QPainter painter(this);
    painter.drawImage(QRectF(area), m_canvas, source);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QImage resized = blankCanvas();
    QPainter painter(&resized);
    painter.drawImage(0, 0, m_canvas);
    painter.end();
    m_canvas = resized;
    m_filledWith = m_backColor;
    m_drawnArea = rect();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
