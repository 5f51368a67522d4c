#pragma once

#include "coach/gamerecord.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// Every game the coach saw, kept in an SQLite database in the player's data
// folder: one row per game, and per game each pair of falling character and
// code typed instead with how often.
class History
{
public:
    // Opens the database at `path`, making it and its folder when missing.
    explicit History(const QString &path);
    ~History();
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Empty while the database works; otherwise what went wrong, for the
    // player. The coach then goes on without a history.
    QString error() const { return m_error; }

    // Keeps one game; false (with error() set) when it could not be written.
    bool add(const GameSummary &game, const QDateTime &playedAt);

    struct Point
    {
        QDateTime playedAt;
        double accuracy;
        double charactersPerMinute;
    };
    // The games of one course and level, oldest first.
    QList<Point> progress(int course, int level) const;
    // Misses per falling character over all games of one course and level.
    QHash<quint8, int> missesByCharacter(int course, int level) const;

    // The database's default place: kestrava/kestrava-coach.sqlite in the
    // XDG data folder, beside the game's own files.
    static QString defaultPath();

private:
    bool exec(const QString &statement);

    QString m_connection;
    QString m_error;
};
