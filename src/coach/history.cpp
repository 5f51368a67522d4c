/*
 * Keeps finished games and kana practice in an SQLite file, and holds in memory what is not yet
 * written. Nearly everything goes through retry: it opens the file, brings the tables up to date,
 * writes all that is held in one transaction, and reads back the lists that games and loadPractice
 * answer from. A failure sets the problem text, closes the connection and starts a timer whose
 * wait doubles up to a limit. m_version is the number of table steps the open database has taken
 * and goes back to 0 on closing; m_hopeless stops all further attempts.
 */
#include "coach/history.h"

#include "coach/coachlog.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <array>

namespace {

// Qt finds database connections by name, so each History takes a number of its own and two objects
// in one process do not share a connection.
int connectionCount = 0;

// The tables grow by steps, and the database's user_version says how many
// it has taken. Something new to keep (a table of its own that refers to
// games(id), or a column) is one more step at the end; a step never changes
// what an earlier one made, so an older coach still reads what it knows.
const std::array<QStringList, 3> kSteps = {{
    // The first coach's tables (it left user_version at 0).
    {QStringLiteral("CREATE TABLE IF NOT EXISTS games ("
                    " id INTEGER PRIMARY KEY, played_at TEXT NOT NULL,"
                    " course INTEGER NOT NULL, level INTEGER NOT NULL,"
                    " score INTEGER NOT NULL, hits INTEGER NOT NULL,"
                    " misses INTEGER NOT NULL, playing_ms INTEGER NOT NULL,"
                    " ended TEXT NOT NULL)"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS misses ("
                    " game INTEGER NOT NULL REFERENCES games(id),"
                    " falling INTEGER NOT NULL, typed INTEGER NOT NULL,"
                    " count INTEGER NOT NULL)")},
    // The typing time, and which game a row is: a game is one row however
    // many coaches heard it. Older rows have NULL in all three.
    {QStringLiteral("ALTER TABLE games ADD COLUMN typing_ms INTEGER"),
     QStringLiteral("ALTER TABLE games ADD COLUMN boot_id TEXT"),
     QStringLiteral("ALTER TABLE games ADD COLUMN started_us INTEGER"),
     QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS games_identity ON games (boot_id, started_us)")},
    // The kana lessons: every attempt, and how many kana are taken in.
    {QStringLiteral("CREATE TABLE IF NOT EXISTS practice_attempts ("
                    " id INTEGER PRIMARY KEY, at TEXT NOT NULL, kana INTEGER NOT NULL,"
                    " hit INTEGER NOT NULL, ms INTEGER NOT NULL)"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS practice_progress ("
                    " id INTEGER PRIMARY KEY CHECK (id = 1), learned INTEGER NOT NULL)")},
}};
// A database is up to date when its user_version equals the number of steps, so adding a step to
// kSteps raises this by itself.
constexpr int kVersion = int(kSteps.size());

// SQLite's primary result codes, which the driver gives as the native code.
enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, Corrupt = 11, NotADatabase = 26 };

// SQLite puts details in the higher bits of an extended code: 261 & 0xFF is 5, which is still
// Busy. A code that is not a number gives 0 and ends in fail's default case.
int primaryCode(const QSqlError &error)
{
    return error.nativeErrorCode().toInt() & 0xFF;
}

// A kana's window of attempts keeps its last LESSON_WINDOW: older ones are dropped.
void keepLatest(QList<PracticeAttempt> &attempts)
{
    // The list is walked from the newest end while counting per kana, so the attempts beyond the
    // window are the oldest ones; prepending restores the order from old to new.
    QHash<quint8, int> seen;
    QList<PracticeAttempt> latest;
    for (auto it = attempts.crbegin(); it != attempts.crend(); ++it)
        if (++seen[it->kana] <= LESSON_WINDOW)
            latest.prepend(*it);
    attempts = latest;
}

// A start of 0 means the game's identity is not known, so two such games are not taken for the
// same one.
bool sameGame(const GameSummary &a, const GameSummary &b)
{
    return a.startedUs != 0 && a.startedUs == b.startedUs && a.bootId == b.bootId;
}

}  // namespace

History::History(const QString &path, QObject *parent)
    : QObject(parent), m_path(path),
      m_connection(QStringLiteral("kestrava-coach-history-%1").arg(++connectionCount))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &History::retry);
    m_practiceWrite.setSingleShot(true);
    // If a retry is already waiting, the held practice is written by that one, and the growing
    // wait between attempts is not cut short.
    connect(&m_practiceWrite, &QTimer::timeout, this, [this] {
        if (!m_retry.isActive())
            retry();
    });
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_problem = QStringLiteral("記録のフォルダを作れません: %1").arg(folder);
        // Without a folder or a driver trying again is pointless. Games added later stay in memory
        // and are still listed, but retry returns at once.
        m_hopeless = true;
        return;
    }
    if (!QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection).isValid()) {
        m_problem = QStringLiteral("SQLite のドライバがありません (libqt6sql6-sqlite)");
        m_hopeless = true;
        return;
    }
    retry();
}

History::~History()
{
    // A last attempt to write what is held. The order matters: the file must be open before
    // upgrade can ask its version, and the tables must be at kVersion before the inserts name
    // their columns. After an earlier close m_version is 0, so upgrade runs again here.
    if (holdsAnything() && !m_hopeless && open() && (m_version == kVersion || upgrade()))
        writeHeld();
    if (!m_unwritten.isEmpty())
        qWarning("kestrava-coach: %d games could not be written to %s: %s", int(m_unwritten.size()),
                 qPrintable(m_path), qPrintable(m_problem));
    close();
    // Qt wants no handle or query in use when a connection is removed. The other methods keep
    // theirs as local variables, so closing first is enough.
    QSqlDatabase::removeDatabase(m_connection);
}

QString History::problem() const
{
    if (m_unwritten.isEmpty())
        return m_problem;
    // Held games are mentioned even when m_problem is about something else, so that the player
    // knows they are not lost yet.
    return m_problem + QStringLiteral("\nまだ書き込めていないゲームが %1 あります。"
                                      "記録が書き込めるようになりしだい書き込みます。")
                           .arg(m_unwritten.size());
}

bool History::open()
{
    // The false keeps Qt from opening the connection by itself, because the path and the options
    // have to be set before it opens.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.isOpen())
        return true;
    db.setDatabaseName(m_path);
    // SQLite waits this long for another program's lock before it reports Busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BUSY_TIMEOUT_MS));
    if (db.open())
        return true;
    fail(QStringLiteral("記録を開けません"), db.lastError());
    return false;
}

void History::close()
{
    QSqlDatabase::database(m_connection, false).close();
    // The next opening may find the file replaced or upgraded by another coach, so the version is
    // forgotten and upgrade reads it anew.
    m_version = 0;
}

// The known SQLite codes get a message of their own in which `what` does not appear; any other
// error shows `what` with the driver's text. The debug log gets both in every case.
void History::fail(const QString &what, const QSqlError &error)
{
    switch (primaryCode(error)) {
    case Busy:
    case Locked:
        m_problem = QStringLiteral("ほかのプログラムが記録のデータベースを使っています。");
        break;
    case ReadOnly:
        m_problem = QStringLiteral("記録のデータベースに書き込めません (読み取り専用): %1").arg(m_path);
        break;
    case Corrupt:
    case NotADatabase:
        // Left as it is: the player may want it back.
        m_problem = QStringLiteral("記録のファイルがデータベースではないか、壊れています"
                                   " (そのままにしてあります): %1")
                        .arg(m_path);
        break;
    default:
        m_problem = QStringLiteral("%1: %2").arg(what, error.text());
        break;
    }
    qCDebug(lcCoach).noquote() << QStringLiteral("history %1: %2").arg(what, error.text());
}

// Brings the tables to kVersion and leaves in m_version how far they are. Even when it returns
// false after finding the version, m_version tells retry that older tables can still be read.
bool History::upgrade()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        fail(QStringLiteral("記録を読めません"), query.lastError());
        return false;
    }
    m_version = query.value(0).toInt();
    if (m_version == 0) {
        // The first coach's tables carry no version.
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'games'"))
            || !query.next()) {
            fail(QStringLiteral("記録を読めません"), query.lastError());
            return false;
        }
        // A games table without a version counts as one step taken, so only the later steps run; a
        // new, empty file stays at 0 and runs them all.
        m_version = query.value(0).toInt() > 0 ? 1 : 0;
    }
    // A database with more steps than this coach knows is accepted as it is, because steps only
    // add to what was there.
    if (m_version >= kVersion)
        return true;
    // All steps or none, so a failure leaves the tables as they were.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        fail(QStringLiteral("記録を書けません"), query.lastError());
        return false;
    }
    // The version doubles as the index of the next step: at version 1 the loop runs kSteps[1] and
    // kSteps[2].
    for (int step = m_version; step < kVersion; ++step) {
        for (const QString &statement : kSteps[size_t(step)]) {
            if (!query.exec(statement)) {
                // The error is reported before the rollback, which goes through a query of its own
                // and leaves this one's error alone.
                fail(QStringLiteral("記録を書けません"), query.lastError());
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                return false;
            }
        }
    }
    // The new version is set inside the transaction, so tables and number change together or not
    // at all.
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion))
        || !query.exec(QStringLiteral("COMMIT"))) {
        fail(QStringLiteral("記録を書けません"), query.lastError());
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    m_version = kVersion;
    return true;
}

// Writes one game and its misses inside the transaction that writeHeld has opened. On false,
// `error` is set and the caller rolls back, so a game without its misses does not stay behind.
bool History::insert(const KeptGame &kept, QSqlError &error)
{
    const GameSummary &game = kept.summary;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // Another coach may have written this game already: then it is there.
    query.prepare(QStringLiteral("INSERT INTO games (played_at, course, level, score, hits, misses,"
                                 " playing_ms, ended, typing_ms, boot_id, started_us)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                 " ON CONFLICT (boot_id, started_us) DO NOTHING"));
    // A null text would be NULL, which the table refuses: one odd game
    // would then hold up every later one.
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    // Times are stored in UTC, so games played before and after a change of time zone still
    // compare correctly.
    query.addBindValue(text(kept.playedAt.toUTC().toString(Qt::ISODate)));
    query.addBindValue(game.course);
    query.addBindValue(game.level);
    query.addBindValue(game.score);
    query.addBindValue(game.hits);
    query.addBindValue(game.misses);
    query.addBindValue(game.playingMs);
    query.addBindValue(text(game.end));
    query.addBindValue(game.typingMs);
    query.addBindValue(text(game.bootId));
    query.addBindValue(game.startedUs);
    if (!query.exec()) {
        error = query.lastError();
        return false;
    }
    // No row was added because this game is already there, and its misses came with it. That
    // counts as success: the held copy can be let go, and writing the misses again would double
    // them.
    if (query.numRowsAffected() != 1)
        return true;
    // The new row's id ties the misses to their game.
    const QVariant id = query.lastInsertId();
    for (const MissCount &miss : game.missCounts) {
        QSqlQuery row(db);
        row.prepare(QStringLiteral("INSERT INTO misses (game, falling, typed, count) VALUES (?, ?, ?, ?)"));
        row.addBindValue(id);
        row.addBindValue(int(miss.falling));
        row.addBindValue(miss.typed);
        row.addBindValue(miss.count);
        if (!row.exec()) {
            error = row.lastError();
            return false;
        }
    }
    return true;
}

bool History::holdsAnything() const
{
    // A learned count of 0 stands for nothing to write.
    return !m_unwritten.isEmpty() || !m_unwrittenAttempts.isEmpty() || m_unwrittenLearned;
}

bool History::writeHeld()
{
    if (!holdsAnything())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Every held game in one transaction: all or none, and one wait for
    // the disk however many piled up.
    QSqlQuery begin(db);
    // IMMEDIATE takes the write lock at the start, so a database in use by another program shows
    // up here and not halfway through the inserts.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        fail(QStringLiteral("記録を書けません"), begin.lastError());
        return false;
    }
    QSqlError error;
    // The loop stops at the first failure, and from here on `error` alone tells whether to go on
    // to the practice and the commit.
    for (const KeptGame &kept : std::as_const(m_unwritten))
        if (!insert(kept, error))
            break;
    if (error.type() == QSqlError::NoError)
        insertPractice(error);
    if (error.type() == QSqlError::NoError) {
        QSqlQuery commit(db);
        if (commit.exec(QStringLiteral("COMMIT"))) {
            // The held data is let go only after the commit has succeeded. After any failure
            // everything is still in memory, and the next attempt writes it all again.
            m_unwritten.clear();
            m_unwrittenAttempts.clear();
            m_unwrittenLearned = 0;
            return true;
        }
        error = commit.lastError();
    }
    fail(QStringLiteral("記録を書けません"), error);
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool History::insertPractice(QSqlError &error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    for (const PracticeAttempt &attempt : std::as_const(m_unwrittenAttempts)) {
        QSqlQuery row(db);
        row.prepare(QStringLiteral("INSERT INTO practice_attempts (at, kana, hit, ms) VALUES (?, ?, ?, ?)"));
        row.addBindValue(attempt.at.toUTC().toString(Qt::ISODateWithMs));
        row.addBindValue(int(attempt.kana));
        row.addBindValue(attempt.attempt.hit ? 1 : 0);
        row.addBindValue(attempt.attempt.ms);
        if (!row.exec()) {
            error = row.lastError();
            return false;
        }
    }
    if (!m_unwrittenLearned)
        return true;
    QSqlQuery progress(db);
    // The table has a single row with id 1, which is inserted or raised but not lowered: with 12
    // stored and 10 held it stays 12, so a coach that is behind cannot undo another's progress.
    progress.prepare(QStringLiteral("INSERT INTO practice_progress (id, learned) VALUES (1, ?)"
                                    " ON CONFLICT (id) DO UPDATE SET learned = max(learned, excluded.learned)"));
    progress.addBindValue(m_unwrittenLearned);
    if (!progress.exec()) {
        error = progress.lastError();
        return false;
    }
    return true;
}

bool History::readPractice(QSqlError &error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Filled on the side and put in m_practice at the very end, so a failure halfway leaves the
    // practice read earlier in place.
    StoredPractice practice;
    QSqlQuery progress(db);
    if (!progress.exec(QStringLiteral("SELECT learned FROM practice_progress WHERE id = 1"))) {
        error = progress.lastError();
        return false;
    }
    if (progress.next())
        practice.learnedCount = std::max(practice.learnedCount, progress.value(0).toInt());
    QSqlQuery attempts(db);
    attempts.setForwardOnly(true);
    // Each kana's last attempts, oldest first.
    if (!attempts.exec(QStringLiteral("SELECT kana, hit, ms, at FROM"
                                      " (SELECT id, kana, hit, ms, at, ROW_NUMBER() OVER"
                                      "  (PARTITION BY kana ORDER BY id DESC) AS newest"
                                      "  FROM practice_attempts)"
                                      " WHERE newest <= %1 ORDER BY id")
                           .arg(LESSON_WINDOW))) {
        error = attempts.lastError();
        return false;
    }
    while (attempts.next())
        practice.attempts << PracticeAttempt{quint8(attempts.value(0).toInt()),
                                             {attempts.value(1).toInt() != 0, attempts.value(2).toInt()},
                                             QDateTime::fromString(attempts.value(3).toString(), Qt::ISODateWithMs)};
    // next() returns false at the end of the rows and also on an error, so the two have to be told
    // apart here.
    if (attempts.lastError().type() != QSqlError::NoError) {
        error = attempts.lastError();
        return false;
    }
    m_practice = practice;
    return true;
}

// Reads games, misses and practice into memory, inside one transaction so that another program's
// write cannot fall between the queries. It works with older tables too, which matters when they
// could not be upgraded.
bool History::read()
{
    if (m_version == 0) {
        m_stored.clear();
        return true;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery games(db);
    games.setForwardOnly(true);
    // The games and their misses as of one moment.
    if (!games.exec(QStringLiteral("BEGIN"))) {
        fail(QStringLiteral("記録を読めません"), games.lastError());
        return false;
    }
    // Tables at version 1 lack these three columns, so constants take their places and columns 9
    // to 11 can be read alike in both cases.
    const QString identity = m_version >= 2 ? QStringLiteral("typing_ms, boot_id, started_us")
                                            : QStringLiteral("0, '', 0");
    QList<KeptGame> stored;
    // From a game's row id to its place in `stored`. An index is kept and not a pointer, because
    // the list moves its elements as it grows.
    QHash<qint64, qsizetype> byId;
    bool ok = games.exec(QStringLiteral("SELECT id, played_at, course, level, score, hits, misses,"
                                        " playing_ms, ended, %1 FROM games ORDER BY id")
                             .arg(identity));
    while (ok && games.next()) {
        KeptGame kept;
        kept.playedAt = QDateTime::fromString(games.value(1).toString(), Qt::ISODate);
        GameSummary &game = kept.summary;
        game.course = games.value(2).toInt();
        game.level = games.value(3).toInt();
        game.score = games.value(4).toInt();
        game.hits = games.value(5).toInt();
        game.misses = games.value(6).toInt();
        game.playingMs = games.value(7).toLongLong();
        game.end = games.value(8).toString();
        // Rows older than these columns hold NULL, which Qt converts to 0, and to an empty string
        // for bootId.
        game.typingMs = games.value(9).toLongLong();
        game.bootId = games.value(10).toString();
        game.startedUs = games.value(11).toULongLong();
        // The size before appending is the place the game is about to take: the first row,
        // whatever its id, is put down as 0.
        byId.insert(games.value(0).toLongLong(), stored.size());
        stored << kept;
    }
    QSqlQuery misses(db);
    misses.setForwardOnly(true);
    ok = ok && games.lastError().type() == QSqlError::NoError
         && misses.exec(QStringLiteral("SELECT game, falling, typed, count FROM misses ORDER BY game, rowid"));
    while (ok && misses.next()) {
        // A miss whose game was not read is passed over.
        const auto found = byId.constFind(misses.value(0).toLongLong());
        if (found != byId.cend())
            stored[*found].summary.missCounts
                << MissCount{quint8(misses.value(1).toInt()), misses.value(2).toInt(), misses.value(3).toInt()};
    }
    ok = ok && misses.lastError().type() == QSqlError::NoError;
    if (!ok)
        fail(QStringLiteral("記録を読めません"),
             games.lastError().type() != QSqlError::NoError ? games.lastError() : misses.lastError());
    QSqlError practiceError;
    // The practice tables come with the third step, so older databases are not asked for them.
    if (ok && m_version >= 3 && !readPractice(practiceError)) {
        ok = false;
        fail(QStringLiteral("記録を読めません"), practiceError);
    }
    // This ends the read transaction after a failure as well, so that it does not stay open on the
    // connection.
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    // After a failed read the list from the last good one stays, and the player still sees those
    // games.
    if (ok)
        m_stored = stored;
    return ok;
}

// One full round of opening, upgrading, writing and reading. It is called directly when there is
// something new and by the timers, and it may be called at any time; it ends by emitting changed()
// whether it worked or not, unless the history is hopeless.
void History::retry()
{
    if (m_hopeless)
        return;
    // A call that comes before the timer has run out replaces the waiting attempt, so two do not
    // follow each other.
    m_retry.stop();
    bool ok = open();
    // A freshly opened connection has m_version 0, so this also runs after each reopening and
    // finds out the real version.
    if (ok && m_version < kVersion)
        ok = upgrade();
    // The tables may be older than this coach and read-only: what is there
    // is still shown.
    const bool readable = m_version > 0 || ok;
    // Writing comes before reading, so that games which leave m_unwritten turn up in m_stored in
    // the same round.
    if (ok && !writeHeld())
        ok = false;
    if (readable && !read())
        ok = false;
    if (ok) {
        m_problem.clear();
        m_retryMs = RETRY_FIRST_MS;
    } else {
        // A new connection next time: one opened read-only stays so.
        close();
        m_retry.start(m_retryMs);
        // The wait doubles after each failure, giving one, two, then four times RETRY_FIRST_MS,
        // until RETRY_LAST_MS caps it; a success sets it back to the first value.
        m_retryMs = std::min(m_retryMs * 2, RETRY_LAST_MS);
    }
    qCDebug(lcCoach, "history stored %d unwritten %d%s", int(m_stored.size()), int(m_unwritten.size()),
            ok ? "" : " trying again later");
    emit changed();
}

bool History::add(const GameSummary &game, const QDateTime &playedAt)
{
    // The game is put among the held ones before anything is tried, so it is listed and kept even
    // if the write fails.
    m_unwritten << KeptGame{playedAt, game, false};
    if (m_hopeless)
        emit changed();
    else
        retry();
    // Held games are written together: this one with all the others.
    return m_unwritten.isEmpty();
}

StoredPractice History::loadPractice()
{
    StoredPractice practice = m_practice;
    practice.learnedCount = std::max(practice.learnedCount, m_unwrittenLearned);
    // Held attempts were made after the stored ones, so appending them keeps the list from old to
    // new, as keepLatest needs. The two together can exceed a kana's window, and the trimming
    // takes care of that.
    practice.attempts << m_unwrittenAttempts;
    keepLatest(practice.attempts);
    return practice;
}

void History::keepAttempt(const PracticeAttempt &attempt)
{
    m_unwrittenAttempts << attempt;
    // A running timer is left alone. Restarting it at each attempt would put off the write for as
    // long as the player keeps practising; this way it comes PRACTICE_WRITE_MS after the first
    // held attempt.
    if (!m_practiceWrite.isActive())
        m_practiceWrite.start(PRACTICE_WRITE_MS);
}

void History::keepLearnedCount(int count)
{
    // The count can only rise: a smaller number than the one already held changes nothing.
    m_unwrittenLearned = std::max(m_unwrittenLearned, count);
    // Written at once unless a retry is waiting, which will take the count along.
    if (!m_hopeless && !m_retry.isActive())
        retry();
}

// Stored and held games of one course and level as one list, oldest first. A held game that is
// already among the stored ones is left out, so it does not appear twice.
QList<KeptGame> History::games(int course, int level) const
{
    QList<KeptGame> games;
    for (const KeptGame &kept : m_stored)
        if (kept.summary.course == course && kept.summary.level == level)
            games << kept;
    for (const KeptGame &kept : m_unwritten) {
        if (kept.summary.course != course || kept.summary.level != level)
            continue;
        // Another coach may have written it meanwhile.
        if (std::any_of(m_stored.cbegin(), m_stored.cend(),
                        [&](const KeptGame &stored) { return sameGame(stored.summary, kept.summary); }))
            continue;
        games << kept;
    }
    // Stored games were added first and the sort is stable, so with equal times they stay ahead of
    // the held ones.
    std::stable_sort(games.begin(), games.end(),
                     [](const KeptGame &a, const KeptGame &b) { return a.playedAt < b.playedAt; });
    return games;
}

QHash<quint8, int> History::missesByCharacter(int course, int level) const
{
    QHash<quint8, int> misses;
    // Goes through games(), so held games count too: a character missed 3 times in a stored game
    // and 2 times in a held one gives 5.
    for (const KeptGame &kept : games(course, level))
        for (const MissCount &miss : kept.summary.missCounts)
            misses[miss.falling] += miss.count;
    return misses;
}

QString History::defaultPath()
{
    // The generic data folder carries no application name, so the kestrava folder is added by
    // hand; the constructor creates the folder of the path it is given.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/kestrava/kestrava-coach.sqlite");
}
