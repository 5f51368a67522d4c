#pragma once

#include <QLabel>

// A caption on the window: transparent, so the window colour shows through,
// never takes the focus, and reports a click of the left mouse button.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
