#pragma once

#include "coach/gamerecord.h"
#include "coach/practicestore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QSqlError;

// A game on the history page: stored in the database, or held in memory
// until the database takes it.
struct KeptGame
{
    QDateTime playedAt;
    GameSummary summary;
    bool written = true;
};

// Every game the coach saw, kept in an SQLite database in the player's data
// folder: one row per game, however many coaches heard it, and per game each
// pair of falling character and code typed instead with how often.
//
// The database may be busy with another program, read-only or damaged for a
// while. The coach never waits on it with the window's time (a statement
// waits at most BUSY_TIMEOUT_MS for a lock), keeps in memory the games it
// could not write, shows what it last read, and tries again from a timer
// until every game is written and the stored ones are read.
class History : public QObject, public PracticeStore
{
    Q_OBJECT

public:
    // Opens the database at `path`, making it and its folder when missing.
    explicit History(const QString &path, QObject *parent = nullptr);
    // One last try to write what is held; what still cannot be written is told.
    ~History() override;
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Empty while the database works; otherwise what went wrong, for the player.
    QString problem() const;
    // The games held in memory because the database did not take them.
    int unwritten() const { return int(m_unwritten.size()); }

    // Keeps one game: written at once when the database takes it, otherwise
    // held and written by a later try. True when it was written now; either
    // way changed() follows.
    bool add(const GameSummary &game, const QDateTime &playedAt);

    // The games of one course and level, stored and held, oldest first.
    QList<KeptGame> games(int course, int level) const;
    // Misses per falling character over the games of one course and level.
    QHash<quint8, int> missesByCharacter(int course, int level) const;

    // The kana lessons: how many kana are taken in and each kana's last
    // attempts, as stored and held. Attempts come with every key, so they
    // are written together a moment later (PRACTICE_WRITE_MS), or when the
    // coach closes; a kana taken in is written at once. The count stored
    // never goes down: a coach that started while the database could not be
    // read does not undo the lessons of an earlier one.
    StoredPractice loadPractice() override;
    void keepAttempt(const PracticeAttempt &attempt) override;
    void keepLearnedCount(int count) override;
    static constexpr int PRACTICE_WRITE_MS = 2000;

    // Tries the database now: brings its tables up to date, writes what is
    // held and reads what is stored. The timer calls it while anything fails.
    void retry();

    // The database's default place: kestrava/kestrava-coach.sqlite in the
    // XDG data folder, beside the game's own files.
    static QString defaultPath();

    // How long one statement waits for another program's lock.
    static constexpr int BUSY_TIMEOUT_MS = 20;
    // The wait before the next try after a failure; it doubles up to the last.
    static constexpr int RETRY_FIRST_MS = 1000;
    static constexpr int RETRY_LAST_MS = 30000;

signals:
    // The games, or what went wrong, have changed.
    void changed();

private:
    bool open();
    bool upgrade();
    bool insert(const KeptGame &game, QSqlError &error);
    bool insertPractice(QSqlError &error);
    bool readPractice(QSqlError &error);
    // Whether games, attempts or a learned count wait to be written.
    bool holdsAnything() const;
    bool writeHeld();
    bool read();
    void fail(const QString &what, const QSqlError &error);
    void close();

    QString m_path;
    QString m_connection;
    QString m_problem;
    // A folder that cannot be made or a missing driver: trying again is no use.
    bool m_hopeless = false;
    // How far the database's tables are: 0 for none yet.
    int m_version = 0;
    QList<KeptGame> m_stored;
    QList<KeptGame> m_unwritten;
    StoredPractice m_practice;  // as last read, with what is held added
    QList<PracticeAttempt> m_unwrittenAttempts;
    int m_unwrittenLearned = 0;  // 0: nothing held
    QTimer m_practiceWrite;
    QTimer m_retry;
    int m_retryMs = RETRY_FIRST_MS;
};
