/*
 * Draws accuracy and speed over a list of games as two lines in one plot, each with its own scale
 * at the side. Games are spaced evenly by their place in the list, not by the time between them,
 * and the dates below show which day they belong to. Painting, tooltips and clicks all work from
 * the same plot rectangle and horizontal positions, so what the mouse finds agrees with what is
 * drawn. Changing the games or the selection only schedules a repaint.
 */
#include "coach/progresschart.h"

#include "coach/figures.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

const QColor ProgressChart::kAccuracyColor(0x30, 0xa0, 0xf0);
const QColor ProgressChart::kSpeedColor(0xf0, 0x90, 0x20);

namespace {

// Room between a date and the next, and between the points and the dates.
constexpr double kDateGap = 8;
constexpr double kBelowPoints = 4;

}  // namespace

ProgressChart::ProgressChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressChart"));
    setMinimumSize(300, 140);
}

void ProgressChart::setPoints(const QString &title, const QList<KeptGame> &games)
{
    m_title = title;
    m_games = games;
    // The selection is a position, not a game: it survives new data as long as the position
    // exists, even if another game now stands there. A caller that means the same game has to
    // select it again.
    if (m_selected >= m_games.size())
        m_selected = -1;
    update();
}

void ProgressChart::setSelected(int index)
{
    m_selected = index >= 0 && index < m_games.size() ? index : -1;
    update();
}

double ProgressChart::speedScale() const
{
    double fastest = 0;
    for (const KeptGame &game : m_games)
        fastest = std::max(fastest, game.summary.charactersPerMinute().value_or(0.0));
    // Rounded up to a multiple of 20, so that the five grid steps fall on whole numbers: a fastest
    // game of 87 gives a top of 100 and steps of 20. The floor of 20 keeps pointFor() from
    // dividing by zero when no game has a speed.
    return std::max(20.0, std::ceil(fastest / 20.0) * 20.0);
}

QRectF ProgressChart::plotRect() const
{
    const QFontMetrics metrics(font());
    const int margin = metrics.horizontalAdvance(QStringLiteral("1000")) + 12;
    // Titles above; below, the points' lower half and then the dates.
    const double top = metrics.height() * 2 + 4 + POINT_RADIUS;
    const double bottom = height() - metrics.height() - POINT_RADIUS - kBelowPoints - 2;
    return QRectF(margin, top, width() - 2 * margin, bottom - top);
}

double ProgressChart::xOf(int index) const
{
    const QRectF plot = plotRect();
    // A single game has no span to spread over and would divide by zero below, so it stands in the
    // middle. Five games in a plot 400 px wide stand 100 px apart.
    if (m_games.size() == 1)
        return plot.center().x();
    return plot.left() + plot.width() * double(index) / double(m_games.size() - 1);
}

std::optional<QPointF> ProgressChart::pointFor(int index, std::optional<double> value, double top) const
{
    if (index < 0 || index >= m_games.size() || !value)
        return std::nullopt;
    const QRectF plot = plotRect();
    // Widget coordinates grow downwards, so the height is taken off the bottom: 75 of 100 in a
    // plot 200 px high lies 150 px above it.
    return QPointF(xOf(index), plot.bottom() - plot.height() * std::clamp(*value / top, 0.0, 1.0));
}

std::optional<QPointF> ProgressChart::accuracyPoint(int index) const
{
    // value() yields a default game for an index outside the list, where m_games[index] would not
    // be allowed; pointFor() then turns such an index down.
    return pointFor(index, m_games.value(index).summary.accuracy(), 100.0);
}

std::optional<QPointF> ProgressChart::speedPoint(int index) const
{
    return pointFor(index, m_games.value(index).summary.charactersPerMinute(), speedScale());
}

QList<std::pair<QRectF, QString>> ProgressChart::dates() const
{
    // A date under the first game of each day, as far as they fit.
    QList<std::pair<QRectF, QString>> dates;
    const QFontMetrics metrics(font());
    const double y = plotRect().bottom() + POINT_RADIUS + kBelowPoints;
    QString last;
    for (int i = 0; i < m_games.size(); ++i) {
        const QString text = m_games[i].playedAt.toLocalTime().toString(QStringLiteral("M/d"));
        if (text == last)
            continue;
        const double w = metrics.horizontalAdvance(text);
        const QRectF r(std::clamp(xOf(i) - w / 2, 0.0, width() - w), y, w, metrics.height());
        // Games run from left to right, so comparing with the last date placed is enough to keep
        // all of them apart.
        if (!dates.isEmpty() && r.left() < dates.last().first.right() + kDateGap)
            continue;
        dates.append({r, text});
        // Remembered only once a date is placed. A day whose first game had no room is tried again
        // at its next game, further right, instead of losing its date altogether.
        last = text;
    }
    return dates;
}

QList<QRectF> ProgressChart::dateRects() const
{
    QList<QRectF> rects;
    for (const auto &[rect, text] : dates())
        rects << rect;
    return rects;
}

int ProgressChart::gameAt(const QPointF &at) const
{
    if (m_games.isEmpty() || !plotRect().adjusted(-10, -10, 10, 10).contains(at))
        return -1;
    // Half the distance between neighbours, so that the areas of two games meet midway, but at
    // least 6 px: 101 games in 400 px stand 4 px apart, and 2 px would be hard to hit. Only the
    // horizontal distance counts.
    const double reach = m_games.size() == 1 ? 12.0 : std::max(6.0, plotRect().width() / (m_games.size() - 1) / 2);
    int nearest = -1;
    double distance = reach;
    for (int i = 0; i < m_games.size(); ++i) {
        const double d = std::abs(xOf(i) - at.x());
        // With <=, a spot exactly midway goes to the later game.
        if (d <= distance) {
            nearest = i;
            distance = d;
        }
    }
    return nearest;
}

bool ProgressChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int game = gameAt(help->pos());
        if (game < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), gameFiguresText(m_games[game]), this);
        }
        return true;
    }
    return QWidget::event(event);
}

void ProgressChart::mousePressEvent(QMouseEvent *event)
{
    const int game = gameAt(event->position());
    // The press is only reported; m_selected changes when setSelected() is called.
    if (game >= 0)
        emit gameClicked(game);
    QWidget::mousePressEvent(event);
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
    const QString title = m_games.isEmpty() ? m_title
                                            : QStringLiteral("%1 (%2 ゲーム)").arg(m_title).arg(m_games.size());
    painter.drawText(QRectF(0, 2, width(), metrics.height()), Qt::AlignHCenter, title);
    painter.setPen(kAccuracyColor);
    painter.drawText(QRectF(0, metrics.height() + 2, width() / 2.0 - 8, metrics.height()),
                     Qt::AlignRight, QStringLiteral("正確さ (%)"));
    painter.setPen(kSpeedColor);
    painter.drawText(QRectF(width() / 2.0 + 8, metrics.height() + 2, width() / 2.0, metrics.height()),
                     Qt::AlignLeft, QStringLiteral("速さ (字/分)"));

    // Scales and grid: five steps on each side.
    for (int step = 0; step <= 5; ++step) {
        // One grid line serves both scales, since both run from 0 at the bottom to their top: with
        // a speed scale up to 120, the third step reads 60 on the left and 72 on the right.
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

    if (m_games.isEmpty()) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("まだ記録がありません"));
        return;
    }
    if (m_selected >= 0) {
        painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 1, Qt::DashLine));
        painter.drawLine(QPointF(xOf(m_selected), plot.top()), QPointF(xOf(m_selected), plot.bottom()));
    }
    const auto drawSeries = [&](const QColor &color, auto pointOf) {
        QPainterPath line;
        for (int i = 0; i < m_games.size(); ++i) {
            const std::optional<QPointF> at = pointOf(i);
            // A game without this figure gets no dot, and the line runs straight from the game
            // before it to the one after.
            if (!at)
                continue;
            line.elementCount() == 0 ? line.moveTo(*at) : line.lineTo(*at);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(*at, POINT_RADIUS, POINT_RADIUS);
            if (i == m_selected) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(Qt::black, 1.5));
                painter.drawEllipse(*at, POINT_RADIUS + 3, POINT_RADIUS + 3);
            }
        }
        // The dots left their brush set; with it the path would be filled as an area instead of
        // drawn as a line.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, 2));
        painter.drawPath(line);
    };
    drawSeries(kAccuracyColor, [this](int i) { return accuracyPoint(i); });
    drawSeries(kSpeedColor, [this](int i) { return speedPoint(i); });
    painter.setPen(Qt::black);
    for (const auto &[rect, text] : dates())
        painter.drawText(rect, Qt::AlignCenter, text);
}
