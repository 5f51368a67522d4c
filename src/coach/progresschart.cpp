#include "coach/progresschart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

const QColor ProgressChart::kAccuracyColor(0x30, 0xa0, 0xf0);
const QColor ProgressChart::kSpeedColor(0xf0, 0x90, 0x20);

ProgressChart::ProgressChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressChart"));
    setMinimumSize(300, 160);
}

void ProgressChart::setPoints(const QString &title, const QList<History::Point> &points)
{
    m_title = title;
    m_points = points;
    update();
}

double ProgressChart::speedScale() const
{
    double fastest = 0;
    for (const History::Point &point : m_points)
        fastest = std::max(fastest, point.charactersPerMinute);
    return std::max(20.0, std::ceil(fastest / 20.0) * 20.0);
}

QRectF ProgressChart::plotRect() const
{
    const QFontMetrics metrics(font());
    const int margin = metrics.horizontalAdvance(QStringLiteral("1000")) + 12;
    return QRectF(margin, metrics.height() * 2 + 4, width() - 2 * margin,
                  height() - metrics.height() * 4 - 8);
}

void ProgressChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics(font());
    const QRectF plot = plotRect();
    const double margin = plot.left();
    const double top = speedScale();

    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 2, width(), metrics.height()), Qt::AlignHCenter, m_title);
    painter.setPen(kAccuracyColor);
    painter.drawText(QRectF(0, metrics.height() + 2, width() / 2.0 - 8, metrics.height()),
                     Qt::AlignRight, QStringLiteral("正確さ (%)"));
    painter.setPen(kSpeedColor);
    painter.drawText(QRectF(width() / 2.0 + 8, metrics.height() + 2, width() / 2.0, metrics.height()),
                     Qt::AlignLeft, QStringLiteral("速さ (字/分)"));

    // Scales and grid: five steps on each side.
    for (int step = 0; step <= 5; ++step) {
        const double y = plot.bottom() - plot.height() * step / 5;
        painter.setPen(QColor(0xdd, 0xdd, 0xdd));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kAccuracyColor);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, margin - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(step * 20));
        painter.setPen(kSpeedColor);
        painter.drawText(QRectF(plot.right() + 6, y - metrics.height() / 2.0, margin, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(top * step / 5, 'f', 0));
    }
    painter.setPen(Qt::black);
    painter.drawRect(plot);

    if (m_points.isEmpty()) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("まだ記録がありません"));
        return;
    }
    const auto xOf = [&](qsizetype i) {
        return m_points.size() == 1 ? plot.center().x()
                                    : plot.left() + plot.width() * double(i) / double(m_points.size() - 1);
    };
    const auto drawSeries = [&](const QColor &color, auto valueOf) {
        QPainterPath line;
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            const QPointF at(xOf(i), plot.bottom() - plot.height() * std::clamp(valueOf(m_points[i]), 0.0, 1.0));
            i == 0 ? line.moveTo(at) : line.lineTo(at);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(at, 3.5, 3.5);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, 2));
        painter.drawPath(line);
    };
    drawSeries(kAccuracyColor, [](const History::Point &p) { return p.accuracy / 100.0; });
    drawSeries(kSpeedColor, [top](const History::Point &p) { return p.charactersPerMinute / top; });
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), metrics.height()),
                     Qt::AlignHCenter, QStringLiteral("%1 ゲーム").arg(m_points.size()));
}
