// The coach's history in SQLite: games kept across runs, read back per
// course and level, and a database that cannot be used told, not crashed on.

#include "coach/history.h"
#include "course/courses.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

GameSummary gameOf(int course, int level, int hits, int misses, qint64 playingMs,
                   QList<MissCount> missCounts = {})
{
    GameSummary game;
    game.course = course;
    game.level = level;
    game.score = hits;
    game.hits = hits;
    game.misses = misses;
    game.playingMs = playingMs;
    game.end = misses >= 10 ? QStringLiteral("tenth-miss") : QStringLiteral("landed");
    game.missCounts = missCounts;
    return game;
}

const QDateTime kMorning(QDate(2026, 12, 20), QTime(9, 0), Qt::UTC);

}  // namespace

class HistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void threeGamesAreKeptAndReadBack();
    void damagedDatabaseIsToldAndLeftAlone();
    void folderThatCannotBeMadeIsTold();
};

void HistoryTest::threeGamesAreKeptAndReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrava/kestrava-coach.sqlite"));
    {
        History history(path);
        QCOMPARE(history.error(), QString());
        QVERIFY(history.add(gameOf(COURSE_K, 1, 6, 4, 60'000, {{0xB3, 0xB2, 3}, {0xC0, 0xC1, 1}}),
                            kMorning));
        QVERIFY(history.add(gameOf(COURSE_A, 1, 20, 0, 30'000), kMorning.addSecs(60)));
        QVERIFY(history.add(gameOf(COURSE_K, 1, 9, 10, 45'000, {{0xB3, 0xB4, 2}}), kMorning.addSecs(120)));
    }
    // A new run of the coach finds them all.
    History history(path);
    const QList<History::Point> katakana = history.progress(COURSE_K, 1);
    QCOMPARE(katakana.size(), 2);
    QCOMPARE(katakana[0].playedAt, kMorning);
    QCOMPARE(katakana[0].accuracy, 60.0);
    QCOMPARE(katakana[0].charactersPerMinute, 6.0);
    QCOMPARE(katakana[1].accuracy, 900.0 / 19);
    QCOMPARE(katakana[1].charactersPerMinute, 12.0);
    QCOMPARE(history.progress(COURSE_A, 1).size(), 1);
    QCOMPARE(history.progress(COURSE_K, 2).size(), 0);
    QCOMPARE(history.missesByCharacter(COURSE_K, 1), (QHash<quint8, int>{{0xB3, 5}, {0xC0, 1}}));
    QVERIFY(history.missesByCharacter(COURSE_A, 1).isEmpty());

    // The rows as another program reads them.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery games(QStringLiteral("SELECT course, level, score, hits, misses, playing_ms, ended,"
                                       " played_at FROM games ORDER BY id"),
                        db);
        QStringList rows;
        while (games.next()) {
            QStringList row;
            for (int i = 0; i < 8; ++i)
                row << games.value(i).toString();
            rows << row.join(QLatin1Char(' '));
        }
        QCOMPARE(rows, QStringList({
                           QStringLiteral("2 1 6 6 4 60000 landed 2026-12-20T09:00:00Z"),
                           QStringLiteral("1 1 20 20 0 30000 landed 2026-12-20T09:01:00Z"),
                           QStringLiteral("2 1 9 9 10 45000 tenth-miss 2026-12-20T09:02:00Z"),
                       }));
        QSqlQuery misses(QStringLiteral("SELECT COUNT(*), SUM(count) FROM misses"), db);
        QVERIFY(misses.next());
        QCOMPARE(misses.value(0).toInt(), 3);
        QCOMPARE(misses.value(1).toInt(), 6);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}

void HistoryTest::damagedDatabaseIsToldAndLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrava-coach.sqlite"));
    const QByteArray junk(4096, 'x');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();

    History history(path);
    QVERIFY(!history.error().isEmpty());
    QVERIFY(!history.add(gameOf(COURSE_A, 1, 1, 0, 1000), kMorning));
    QVERIFY(history.progress(COURSE_A, 1).isEmpty());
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
    QVERIFY(history.error().contains(dir.filePath(QStringLiteral("kestrava"))));
    QVERIFY(!history.add(gameOf(COURSE_A, 1, 1, 0, 1000), kMorning));
}

QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
