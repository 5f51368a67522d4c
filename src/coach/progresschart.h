#pragma once

#include "coach/history.h"

#include <QWidget>

// Accuracy and speed over the games of one course and level, oldest on the
// left: accuracy in percent against the left scale, characters per minute
// against the right one.
class ProgressChart : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressChart(QWidget *parent = nullptr);

    void setPoints(const QString &title, const QList<History::Point> &points);
    const QList<History::Point> &points() const { return m_points; }

    // The top of the speed scale: the fastest game rounded up to a multiple of 20.
    double speedScale() const;

    // Where the games are drawn, inside the scales and titles.
    QRectF plotRect() const;

    QSize sizeHint() const override { return QSize(600, 220); }

    static const QColor kAccuracyColor;
    static const QColor kSpeedColor;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QList<History::Point> m_points;
};
