#include "app/controls/picturebox.h"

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
    update();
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
