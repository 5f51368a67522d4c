// The coach's history in SQLite: games kept across runs, read back per
// course and level, one row per game whoever heard it, the first coach's
// database carried forward, and a database that cannot be used told, not
// crashed on, with its games held meanwhile.

#include "coach/history.h"
#include "course/courses.h"
#include "otherconnection.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A game whose typing took `typingMs`, started at `startedUs` on this boot.
GameSummary gameOf(int course, int level, int hits, int misses, qint64 typingMs,
                   QList<MissCount> missCounts = {}, qulonglong startedUs = 0)
{
    // Shared by all the tests in the run and raised before use, so the first automatic stamp is
    // 2'000'000 and no two automatic stamps are equal. All games here carry the same boot id, so a
    // repeated stamp in one database would make History take a second game for the first and drop
    // it.
    static qulonglong nextStart = 1'000'000;
    GameSummary game;
    game.course = course;
    game.level = level;
    game.score = hits;
    game.hits = hits;
    game.misses = misses;
    game.typingMs = typingMs;
    // Kept apart from typingMs so that a mix-up of the two shows: a 60'000 ms game is played for
    // 62'000 ms.
    game.playingMs = typingMs + 2000;
    game.bootId = QStringLiteral("boot-a");
    // Zero means "take the next stamp", so a test cannot ask for a start of 0 itself.
    game.startedUs = startedUs ? startedUs : (nextStart += 1'000'000);
    game.end = misses >= 10 ? QStringLiteral("tenth-miss") : QStringLiteral("landed");
    game.missCounts = missCounts;
    return game;
}

// In UTC, so the stored text ends in Z and compares equal whatever the time zone of the machine.
const QDateTime kMorning(QDate(2026, 12, 20), QTime(9, 0), Qt::UTC);

}  // namespace

// Each test works in its own temporary folder, so the tests need no order among themselves. Where
// a test asks what outlives a run, an inner scope closes one History and a new one opens the same
// path; where it asks what is really on disk, the rows are counted or read apart from History.
class HistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void threeGamesAreKeptAndReadBack();
    void oneGameIsOneRowWhoeverHeardIt();
    void firstCoachsDatabaseIsCarriedForward();
    void exclusiveLockKeepsWhatWasLastRead();
    void gameWithoutAnEndTextDoesNotHoldUpTheOthers();
    void damagedDatabaseIsToldAndLeftAlone();
    void folderThatCannotBeMadeIsTold();
    void damagedLessonTableIsToldWithItsReason();
    void lessonsGoOnWhereTheyStopped();
    void lessonsHeldThroughALockAreWrittenLater();
};

void HistoryTest::threeGamesAreKeptAndReadBack()
{
    QTemporaryDir dir;
    // The folder in this path does not exist yet, and SQLite does not make folders, so opening
    // works only if History creates it first.
    const QString path = dir.filePath(QStringLiteral("kestrava/kestrava-coach.sqlite"));
    {
        History history(path);
        QCOMPARE(history.problem(), QString());
        QVERIFY(history.add(gameOf(COURSE_K, 1, 6, 4, 60'000, {{0xB3, 0xB2, 3}, {0xC0, 0xC1, 1}}),
                            kMorning));
        QVERIFY(history.add(gameOf(COURSE_A, 1, 20, 0, 30'000), kMorning.addSecs(60)));
        QVERIFY(history.add(gameOf(COURSE_K, 1, 9, 10, 45'000, {{0xB3, 0xB4, 2}}), kMorning.addSecs(120)));
    }
    // A new run of the coach finds them all.
    History history(path);
    const QList<KeptGame> katakana = history.games(COURSE_K, 1);
    QCOMPARE(katakana.size(), 2);
    QCOMPARE(katakana[0].playedAt, kMorning);
    QVERIFY(katakana[0].written);
    // 6 hits of 10 judged keys make 60 percent. The -1 stands in for a missing value, so an empty
    // result fails the comparison instead of being read.
    QCOMPARE(katakana[0].summary.accuracy().value_or(-1), 60.0);
    // 6 hits in 60'000 ms of typing are 6 a minute; taken from the 62'000 ms of playing it would
    // be about 5.8.
    QCOMPARE(katakana[0].summary.charactersPerMinute().value_or(-1), 6.0);
    QCOMPARE(katakana[0].summary.missCounts, (QList<MissCount>{{0xB3, 0xB2, 3}, {0xC0, 0xC1, 1}}));
    // The tenth miss counts as a judged key too: 9 hits of 19.
    QCOMPARE(katakana[1].summary.accuracy().value_or(-1), 900.0 / 19);
    QCOMPARE(katakana[1].summary.charactersPerMinute().value_or(-1), 12.0);
    QCOMPARE(history.games(COURSE_A, 1).size(), 1);
    QCOMPARE(history.games(COURSE_K, 2).size(), 0);
    // Summed over both games and over whatever was typed instead: 3 for 0xB2 and 2 for 0xB4 give 5
    // for 0xB3.
    QCOMPARE(history.missesByCharacter(COURSE_K, 1), (QHash<quint8, int>{{0xB3, 5}, {0xC0, 1}}));
    QVERIFY(history.missesByCharacter(COURSE_A, 1).isEmpty());

    // The rows as another program reads them.
    {
        // A named connection of its own, in a scope of its own: the QSqlDatabase and both queries
        // must be gone before removeDatabase below, or Qt warns that the connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Given its text in the constructor, a QSqlQuery runs at once, so next() can follow
        // without exec().
        QSqlQuery games(QStringLiteral("SELECT course, level, score, hits, misses, playing_ms, typing_ms,"
                                       " ended, played_at FROM games ORDER BY id"),
                        db);
        QStringList rows;
        while (games.next()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << games.value(i).toString();
            rows << row.join(QLatin1Char(' '));
        }
        QCOMPARE(rows, QStringList({
                           QStringLiteral("2 1 6 6 4 62000 60000 landed 2026-12-20T09:00:00Z"),
                           QStringLiteral("1 1 20 20 0 32000 30000 landed 2026-12-20T09:01:00Z"),
                           QStringLiteral("2 1 9 9 10 47000 45000 tenth-miss 2026-12-20T09:02:00Z"),
                       }));
        QSqlQuery misses(QStringLiteral("SELECT COUNT(*), SUM(count) FROM misses"), db);
        QVERIFY(misses.next());
        // Three pairs of falling and typed character, two from the first game and one from the
        // third; their counts 3 + 1 + 2 give the 6 below.
        QCOMPARE(misses.value(0).toInt(), 3);
        QCOMPARE(misses.value(1).toInt(), 6);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}

void HistoryTest::oneGameIsOneRowWhoeverHeardIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coach.sqlite"));
    History first(path);
    // Both stay open on the one file, as two coaches running side by side.
    History second(path);
    // The stamp is fixed because the game's identity is what is tested: boot id and start together
    // decide whether a row is new, while the time it was heard does not.
    const GameSummary game = gameOf(COURSE_K, 1, 3, 1, 9000, {{0xB3, 0xB2, 1}}, 7'000'000);
    QVERIFY(first.add(game, kMorning));
    // The second coach heard it too, a moment later by its own clock.
    QVERIFY(second.add(game, kMorning.addMSecs(3)));
    // The same stamp after another boot is another game.
    GameSummary afterReboot = game;
    afterReboot.bootId = QStringLiteral("boot-b");
    QVERIFY(second.add(afterReboot, kMorning.addDays(1)));
    // Three adds returned true but two rows exist: a game that is already there counts as kept,
    // not as a failure.
    QCOMPARE(rowsIn(path, QStringLiteral("games")), 2);
    // One miss row per game. Had the duplicate brought its misses along, there would be 3 here and
    // a total of 3 for 0xB3 below.
    QCOMPARE(rowsIn(path, QStringLiteral("misses")), 2);
    QCOMPARE(second.games(COURSE_K, 1).size(), 2);
    // The game after the reboot was added through the other History; after a retry this one must
    // show it as well.
    first.retry();
    QCOMPARE(first.games(COURSE_K, 1).size(), 2);
    QCOMPARE(first.missesByCharacter(COURSE_K, 1), (QHash<quint8, int>{{0xB3, 2}}));
}

void HistoryTest::firstCoachsDatabaseIsCarriedForward()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coach.sqlite"));
    {
        // The tables as the first coach made them, without a version, and
        // its game with the time to the landing.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // This older table has no column for the typing time, the boot or the start, so History
        // has to extend it without losing the row in it.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE games (id INTEGER PRIMARY KEY, played_at TEXT NOT NULL,"
                                          " course INTEGER NOT NULL, level INTEGER NOT NULL,"
                                          " score INTEGER NOT NULL, hits INTEGER NOT NULL,"
                                          " misses INTEGER NOT NULL, playing_ms INTEGER NOT NULL,"
                                          " ended TEXT NOT NULL)")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE misses (game INTEGER NOT NULL REFERENCES games(id),"
                                          " falling INTEGER NOT NULL, typed INTEGER NOT NULL,"
                                          " count INTEGER NOT NULL)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO games VALUES (1, '2026-12-19T20:00:00Z', 2, 1, 5, 5, 2,"
                                          " 30000, 'landed')")));
        // 179 and 178 are 0xB3 and 0xB2, the pair expected back further down.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO misses VALUES (1, 179, 178, 2)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first"));

    History history(path);
    QCOMPARE(history.problem(), QString());
    QVERIFY(history.add(gameOf(COURSE_K, 1, 6, 0, 6000), kMorning));
    const QList<KeptGame> games = history.games(COURSE_K, 1);
    QCOMPARE(games.size(), 2);
    const GameSummary &old = games[0].summary;
    QCOMPARE(games[0].playedAt, QDateTime(QDate(2026, 12, 19), QTime(20, 0), Qt::UTC));
    QCOMPARE(old.score, 5);
    // 5 hits of 7 judged keys, about 71.4 percent: accuracy needs no typing time, so the old game
    // still has one.
    QCOMPARE(old.accuracy().value_or(-1), 500.0 / 7);
    QCOMPARE(old.playingMs, qint64(30'000));
    // Its typing time was never measured: no speed rather than a wrong one.
    QVERIFY(!old.charactersPerMinute());
    QCOMPARE(old.missCounts, (QList<MissCount>{{0xB3, 0xB2, 2}}));
    QCOMPARE(games[1].summary.charactersPerMinute().value_or(-1), 60.0);
}

void HistoryTest::exclusiveLockKeepsWhatWasLastRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coach.sqlite"));
    History history(path);
    QVERIFY(history.add(gameOf(COURSE_A, 1, 10, 0, 6000), kMorning));
    QVERIFY(history.add(gameOf(COURSE_A, 1, 12, 0, 6000), kMorning.addSecs(60)));
    {
        // The lock lasts until this object leaves the scope, so everything checked inside the
        // braces happens without access to the file.
        HeldDatabase other(path, QStringLiteral("BEGIN EXCLUSIVE"));
        QVERIFY(other.held());
        // False means not written yet, not lost: the game is counted as unwritten and still
        // listed.
        QVERIFY(!history.add(gameOf(COURSE_A, 1, 14, 1, 6000, {{'Q', 'W', 1}}), kMorning.addSecs(120)));
        QCOMPARE(history.unwritten(), 1);
        QVERIFY(!history.problem().isEmpty());
        // Nothing can be read now: what was read before stays, with the held game.
        const QList<KeptGame> games = history.games(COURSE_A, 1);
        // games() was not called before the lock, so the first two must come from what History had
        // already taken into memory.
        QCOMPARE(games.size(), 3);
        QCOMPARE(games[2].summary.hits, 14);
        QVERIFY(!games[2].written);
        QCOMPARE(history.missesByCharacter(COURSE_A, 1), (QHash<quint8, int>{{'Q', 1}}));
    }
    // No retry() here: History has to write the held game by itself once the lock is gone. The
    // macro keeps the event loop running while it waits, up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(history.unwritten(), 0, 20'000);
    QCOMPARE(history.problem(), QString());
    // Three and not four: the failed attempt and the later one together leave a single row.
    QCOMPARE(rowsIn(path, QStringLiteral("games")), 3);
    QCOMPARE(rowsIn(path, QStringLiteral("misses")), 1);
    QVERIFY(history.games(COURSE_A, 1)[2].written);
}

void HistoryTest::gameWithoutAnEndTextDoesNotHoldUpTheOthers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coach.sqlite"));
    History history(path);
    GameSummary odd = gameOf(COURSE_T, 2, 3, 0, 3000);
    // A null QString is bound as SQL NULL, which a NOT NULL column refuses. If such a game stayed
    // held, it could block those queued after it, so it must be stored like the rest.
    odd.end = QString();  // as a bus could hand on an empty text
    QVERIFY(history.add(odd, kMorning));
    QVERIFY(history.add(gameOf(COURSE_T, 2, 4, 0, 3000), kMorning.addSecs(60)));
    QCOMPARE(rowsIn(path, QStringLiteral("games")), 2);
    QCOMPARE(history.unwritten(), 0);
}

void HistoryTest::damagedDatabaseIsToldAndLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrava-coach.sqlite"));
    // An SQLite file starts with a fixed header text, so 4096 times the same letter is refused as
    // no database.
    const QByteArray junk(4096, 'x');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();

    {
        History history(path);
        QVERIFY(!history.problem().isEmpty());
        QVERIFY(!history.add(gameOf(COURSE_A, 1, 1, 0, 1000), kMorning));
        // Held, and shown, for as long as the coach runs.
        QCOMPARE(history.games(COURSE_A, 1).size(), 1);
        QVERIFY(history.problem().contains(QStringLiteral("ゲームが 1 あります")));
        // One more chance to write while a game is held; together with closing History it must
        // leave the bytes as they were, which is compared below.
        history.retry();
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), junk);
}

void HistoryTest::folderThatCannotBeMadeIsTold()
{
    QTemporaryDir dir;
    // A file where the folder should be.
    QFile blocker(dir.filePath(QStringLiteral("kestrava")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    History history(dir.filePath(QStringLiteral("kestrava/kestrava-coach.sqlite")));
    QVERIFY(history.problem().contains(dir.filePath(QStringLiteral("kestrava"))));
    QVERIFY(!history.add(gameOf(COURSE_A, 1, 1, 0, 1000), kMorning));
    QCOMPARE(history.games(COURSE_A, 1).size(), 1);
}

void HistoryTest::damagedLessonTableIsToldWithItsReason()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coach.sqlite"));
    {
        History history(path);
        // Makes a normal database with lesson data first, so that the table dropped below is the
        // only damage.
        history.keepLearnedCount(12);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // The query is a temporary and ends with this statement, so nothing but db itself holds
        // the connection when the scope closes.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE practice_attempts")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    // The player is told what the database says, not an empty reason.
    History history(path);
    QVERIFY2(history.problem().contains(QStringLiteral("practice_attempts")), qPrintable(history.problem()));
}

void HistoryTest::lessonsGoOnWhereTheyStopped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coach.sqlite"));
    {
        History history(path);
        // Times run from 300 to 324 ms so that each attempt can be told by its time; every fifth,
        // starting with the first, is a miss.
        for (int i = 0; i < 25; ++i)
            history.keepAttempt({0xC1, {i % 5 != 0, 300 + i}, kMorning.addSecs(i)});
        history.keepAttempt({0xC4, {false, 900}, kMorning.addSecs(30)});
        history.keepLearnedCount(13);
        // The attempts go with the count, at once; the last one waits for
        // the coach to close.
        history.keepAttempt({0xC4, {true, 450}, kMorning.addSecs(31)});
    }
    {
        History history(path);
        const StoredPractice practice = history.loadPractice();
        QCOMPARE(practice.learnedCount, 13);
        QList<int> chiTimes;
        QList<bool> toHits;
        for (const PracticeAttempt &attempt : practice.attempts) {
            if (attempt.kana == 0xC1)
                chiTimes << attempt.attempt.ms;
            if (attempt.kana == 0xC4)
                toHits << attempt.attempt.hit;
        }
        // Each kana's last twenty, oldest first.
        QCOMPARE(chiTimes.size(), LESSON_WINDOW);
        // Of i = 0 to 24 the last twenty are 5 to 24, hence 305 to 324 ms.
        QCOMPARE(chiTimes.first(), 305);
        QCOMPARE(chiTimes.last(), 324);
        // The hit was kept after the last count was saved, so it is here only because closing
        // History wrote it.
        QCOMPARE(toHits, (QList<bool>{false, true}));
        // A coach that counts fewer (it started while the database could
        // not be read) does not take the lessons back.
        history.keepLearnedCount(12);
    }
    QCOMPARE(History(path).loadPractice().learnedCount, 13);
    // 25 + 2 attempts: the window of twenty limits what is loaded, not what stays in the table.
    QCOMPARE(rowsIn(path, QStringLiteral("practice_attempts")), 27);
}

void HistoryTest::lessonsHeldThroughALockAreWrittenLater()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coach.sqlite"));
    History history(path);
    QCOMPARE(history.problem(), QString());
    {
        // An immediate transaction takes the write lock only, unlike the exclusive one used for
        // the games, so here it is writing that fails.
        HeldDatabase other(path, QStringLiteral("BEGIN IMMEDIATE"));
        QVERIFY(other.held());
        history.keepAttempt({0xCA, {true, 400}, kMorning});
        history.keepLearnedCount(12);
        QVERIFY(!history.problem().isEmpty());
        // Held, and still what the lesson goes on with.
        QCOMPARE(history.loadPractice().learnedCount, 12);
        QCOMPARE(history.loadPractice().attempts.size(), 1);
    }
    // Called directly, so the result can be checked on the next line without waiting for the event
    // loop.
    history.retry();
    QCOMPARE(history.problem(), QString());
    QCOMPARE(rowsIn(path, QStringLiteral("practice_attempts")), 1);
    // A fresh History has nothing in memory, so this 12 comes from the file.
    QCOMPARE(History(path).loadPractice().learnedCount, 12);
}

// Sets up a QCoreApplication: no display is needed, yet there is an event loop for the wait on the
// held game.
QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
