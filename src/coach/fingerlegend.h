#pragma once

#include "coach/fingers.h"

#include <QList>
#include <QWidget>

// What the guide's key colours mean: one swatch for each finger, named and
// tinted as its keys are, the same for both hands.
class FingerLegend : public QWidget
{
    Q_OBJECT

public:
    explicit FingerLegend(QWidget *parent = nullptr);

    // The fingers in the order shown, from the little finger to the thumb.
    static QList<Finger> fingers();
    // Where a finger's swatch is drawn; empty for a finger not shown.
    QRect swatchRect(Finger finger) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QRect> swatches() const;
};
