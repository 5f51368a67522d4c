#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A drawing surface with its own background and drawing colour and a user
// coordinate system (by default 100 × 100 units, origin top left, y down).
// What is drawn stays on its canvas until it is cleared.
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

    // Fills the surface with the background colour.
    void cls();

    // What the surface shows now (in device pixels).
    const QImage &canvas() const { return m_canvas; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage blankCanvas() const;

    QImage m_canvas;
    QColor m_backColor = Qt::black;
    QColor m_foreColor = Qt::white;
    double m_scaleWidth = 100.0;
    double m_scaleHeight = 100.0;
};
