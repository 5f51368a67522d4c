/*
 * Turns courses, levels and figures into the text the player reads. The small functions each
 * handle a missing value themselves, so callers pass optionals and unknown ids without checking,
 * and gameFiguresText() joins their results into one block.
 */
#include "coach/figures.h"

#include "coach/history.h"
#include "course/courses.h"
#include "course/levels.h"

QString courseText(int course)
{
    const CourseInfo *info = courseInfo(qint16(course));
    return info ? QString::fromUtf8(info->name) : QStringLiteral("?");
}

QString levelText(int level)
{
    const LevelInfo *info = levelInfo(qint16(level));
    return info ? QString::fromUtf8(info->name) : QStringLiteral("?");
}

QString courseAndLevel(int course, int level)
{
    return QStringLiteral("%1 %2").arg(courseText(course), levelText(level));
}

QString accuracyText(std::optional<double> accuracy)
{
    // The test is for a missing value, not for zero: an accuracy of 0 is written "0.0 %".
    return accuracy ? QStringLiteral("%1 %").arg(*accuracy, 0, 'f', 1) : QStringLiteral("—");
}

QString speedText(std::optional<double> charactersPerMinute)
{
    return charactersPerMinute ? QStringLiteral("%1 字/分").arg(*charactersPerMinute, 0, 'f', 1)
                               : QStringLiteral("—");
}

QString playedAtText(const KeptGame &game)
{
    return game.playedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString gameFiguresText(const KeptGame &game)
{
    const GameSummary &summary = game.summary;
    QString text = QStringLiteral("%1　%2\n得点 %3　ヒット %4　ミス %5\n正確さ %6　速さ %7")
                       .arg(playedAtText(game), courseAndLevel(summary.course, summary.level))
                       .arg(summary.score)
                       .arg(summary.hits)
                       .arg(summary.misses)
                       .arg(accuracyText(summary.accuracy()), speedText(summary.charactersPerMinute()));
    // A game still held in memory gets a fourth line saying so.
    if (!game.written)
        text += QStringLiteral("\n(まだ記録に書き込めていません)");
    return text;
}
