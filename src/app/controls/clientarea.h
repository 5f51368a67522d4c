#pragma once

#include <QColor>
#include <QWidget>

// The window's client area, painted in the window colour. The colour is
// painted, not put into the palette: a palette colour would spread to every
// control on the window, and the sliders and buttons would draw their
// outlines in it.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    explicit ClientArea(QWidget *parent = nullptr);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backColor;
};
