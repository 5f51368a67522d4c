#include "coach/capoutline.h"

namespace {

QRectF toPixels(const QRectF &pitches, double unit, QPointF origin)
{
    return QRectF(origin.x() + pitches.x() * unit, origin.y() + pitches.y() * unit, pitches.width() * unit,
                  pitches.height() * unit);
}

}  // namespace

QRectF capFace(const KeyCap &key, double unit, QPointF origin, double gap)
{
    return toPixels(key.rect, unit, origin).adjusted(gap, gap, -gap, -gap);
}

QPainterPath capOutline(const KeyCap &key, double unit, QPointF origin, double gap, double radius)
{
    QPainterPath outline;
    outline.addRoundedRect(capFace(key, unit, origin, gap), radius, radius);
    if (!key.lower.isEmpty()) {
        // The foot reaches up into the upper part, so the two make one cap
        // with no seam where the gap between rows would be.
        QPainterPath foot;
        const QRectF lower = toPixels(key.lower, unit, origin).adjusted(gap, -2 * gap - 2 * radius, -gap, -gap);
        foot.addRoundedRect(lower, radius, radius);
        outline = outline.united(foot).simplified();
    }
    return outline;
}
