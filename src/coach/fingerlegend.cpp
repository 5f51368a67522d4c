/*
 * Draws a row of coloured swatches, one to a finger, as the key to the keyboard's tints.
 * swatches() works out the rectangles from the current font on each call, and painting, the size
 * hint and swatchRect() all use it, so they agree after a change of font.
 */
#include "coach/fingerlegend.h"

#include "coach/keyboardview.h"
#include "coach/legendcolor.h"

#include <QPainter>

namespace {

// Both hands' fingers share a colour, so a swatch names the finger alone.
QString shortName(Finger finger)
{
    switch (finger) {
    case Finger::LeftLittle: return QStringLiteral("小指");
    case Finger::LeftRing: return QStringLiteral("薬指");
    case Finger::LeftMiddle: return QStringLiteral("中指");
    case Finger::LeftIndex: return QStringLiteral("人差し指");
    case Finger::Thumb: return QStringLiteral("親指");
    // Right-hand fingers get an empty name; fingers() does not list them.
    default: break;
    }
    return QString();
}

}  // namespace

FingerLegend::FingerLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fingerLegend"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("キーの色は、そのキーを打つ指です (左右の手で同じ色)。"));
}

QList<Finger> FingerLegend::fingers()
{
    return {Finger::LeftLittle, Finger::LeftRing, Finger::LeftMiddle, Finger::LeftIndex, Finger::Thumb};
}

// The measures scale with the font. At a font height of 20 the padding is 10 and the gap 5, so a
// name 30 wide gets a swatch of 50 by 25 and the next one starts at 55.
QList<QRect> FingerLegend::swatches() const
{
    const QFontMetrics metrics = fontMetrics();
    const int pad = metrics.height() / 2;
    const int gap = metrics.height() / 4;
    QList<QRect> rects;
    int x = 0;
    for (const Finger finger : fingers()) {
        const int width = metrics.horizontalAdvance(shortName(finger)) + 2 * pad;
        rects << QRect(x, 0, width, metrics.height() + pad / 2);
        x += width + gap;
    }
    return rects;
}

QRect FingerLegend::swatchRect(Finger finger) const
{
    const qsizetype index = fingers().indexOf(finger);
    // A finger without a swatch, such as one of the right hand, gives an empty rectangle.
    return index < 0 ? QRect() : swatches().at(index);
}

QSize FingerLegend::sizeHint() const
{
    const QList<QRect> rects = swatches();
    // QRect::right() is the last column inside the rectangle, one less than the width needed.
    return QSize(rects.last().right() + 1, rects.last().height());
}

void FingerLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> rects = swatches();
    const QList<Finger> shown = fingers();
    const double radius = fontMetrics().height() / 5.0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QColor tint = KeyboardView::fingerTint(shown[i]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(rects[i], radius, radius);
        // The text colour is chosen for each tint so that the name stands out on it.
        painter.setPen(legendColorOn(tint));
        painter.drawText(rects[i], Qt::AlignCenter, shortName(shown[i]));
    }
}
