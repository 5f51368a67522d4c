#pragma once

#include "highscore/highscoretable.h"
#include "highscore/rankinglock.h"
#include "highscore/rankingpath.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

// A ranking file held for an entry or a save: its path is walked to the
// folder and name it stands for (RankingPlace), the ranking's lock is taken
// (RankingLock), and it stays taken until this goes away, so no other window
// reads or writes the ranking in between (a read, the new entry placed into
// what was read, the replace).
class RankingFile
{
public:
    explicit RankingFile(const QString &path);
    RankingFile(const RankingFile &) = delete;
    RankingFile &operator=(const RankingFile &) = delete;

    // Why the file cannot be written (a planted link, no lock, no folder),
    // the reason in Japanese first; empty when it is held.
    QString error() const { return m_error; }

    // The ranking as the file holds it now.
    HighScoreFileRead read(const HighScoreTable &fallback) const;

    // Replaces the file with `table`: a new file of the game's own beside it,
    // given the old one's group and mode, renamed over it. Where the folder
    // takes no new file but the file itself may be written, the file is
    // rewritten in place. A file the player made read-only is left alone.
    // Empty on success.
    QString write(const HighScoreTable &table) const;

    // What is locked (for tests that hold the lock from outside).
    QByteArray lockedAt() const { return m_lock ? m_lock->where() : QByteArray(); }

private:
    void removeLeftovers() const;
    QString shown() const;
    QString writeInPlace(const QByteArray &bytes, const struct stat &old) const;

    QString m_error;
    RankingPlace m_place;
    std::optional<RankingLock> m_lock;
};

// Reads what a regular file holds of a ranking: the chunks until 32 lines are
// in, the file ends or the size cap is reached.
HighScoreFileRead readHighScores(int fd, const HighScoreTable &fallback, const QString &shownName);
