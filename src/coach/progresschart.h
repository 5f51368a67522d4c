#pragma once

#include "coach/history.h"

#include <QWidget>

#include <optional>

// Accuracy and speed over the games of one course and level, oldest on the
// left: accuracy in percent against the left scale, characters per minute
// against the right one, the dates under the games and each game's figures
// in its tip. A game without a key has no accuracy and a game without a hit
// no speed: the line leaves them out rather than dropping to 0.
class ProgressChart : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressChart(QWidget *parent = nullptr);

    void setPoints(const QString &title, const QList<KeptGame> &games);
    // One game per place along the chart, whether or not it has a point.
    const QList<KeptGame> &points() const { return m_games; }
    // Rings a game's points (the one chosen in the list); -1 for none.
    void setSelected(int index);
    int selected() const { return m_selected; }

    // The top of the speed scale: the fastest game rounded up to a multiple of 20.
    double speedScale() const;

    // Where the games are drawn, inside the scales and titles.
    QRectF plotRect() const;
    // Where a game's point is drawn on each line, if it has one.
    std::optional<QPointF> accuracyPoint(int index) const;
    std::optional<QPointF> speedPoint(int index) const;
    // The dates drawn under the plot, clear of one another and of the points.
    QList<QRectF> dateRects() const;
    // The game whose place is nearest `at`, within reach; -1 for none.
    int gameAt(const QPointF &at) const;

    QSize sizeHint() const override { return QSize(600, 180); }

    static const QColor kAccuracyColor;
    static const QColor kSpeedColor;
    static constexpr double POINT_RADIUS = 3.5;

signals:
    void gameClicked(int index);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double xOf(int index) const;
    // Where game `index` goes for `value` on a scale from 0 to `top`.
    std::optional<QPointF> pointFor(int index, std::optional<double> value, double top) const;
    // Each date drawn, with its text.
    QList<std::pair<QRectF, QString>> dates() const;

    QString m_title;
    QList<KeptGame> m_games;
    int m_selected = -1;
};
