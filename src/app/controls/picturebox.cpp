#include "app/controls/picturebox.h"

#include <QFontMetricsF>
#include <QMouseEvent>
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
    m_canvas = blankCanvas();
    m_currentX = 0.0;
    m_currentY = 0.0;
    m_drawnTexts.clear();
    update();
}

double PictureBox::textWidth(const QString &text) const
{
    return QFontMetricsF(font()).horizontalAdvance(text) * m_scaleWidth / qMax(1, width());
}

double PictureBox::textHeight(const QString &) const
{
    return QFontMetricsF(font()).lineSpacing() * m_scaleHeight / qMax(1, height());
}

void PictureBox::print(const QString &text)
{
    printPart(text);
    endLine();
}

void PictureBox::tabToColumn(int column)
{
    const double columnWidth =
        QFontMetricsF(font()).averageCharWidth() * m_scaleWidth / qMax(1, width());
    m_currentX = qMax(m_currentX, columnWidth * (column - 1));
}

void PictureBox::endLine()
{
    m_currentX = 0.0;
    m_currentY += textHeight(QString());
}

void PictureBox::printPart(const QString &text)
{
    QFont drawingFont = font();
    drawingFont.setStyleStrategy(m_antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    const QPointF topLeft(m_currentX * width() / m_scaleWidth, m_currentY * height() / m_scaleHeight);

    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, m_antialiased);
    painter.setFont(drawingFont);
    painter.setPen(m_foreColor);
    painter.drawText(topLeft + QPointF(0, QFontMetricsF(drawingFont).ascent()), text);
    painter.end();

    m_drawnTexts.append({m_currentX, m_currentY, text});
    m_currentX += textWidth(text);
    update();
    emit textDrawn(text);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QImage resized = blankCanvas();
    QPainter painter(&resized);
    painter.drawImage(0, 0, m_canvas);
    painter.end();
    m_canvas = resized;
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
