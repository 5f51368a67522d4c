#include "coach/history.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

namespace {

int connectionCount = 0;

}  // namespace

History::History(const QString &path)
    : m_connection(QStringLiteral("kestrava-coach-history-%1").arg(++connectionCount))
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_error = QStringLiteral("記録のフォルダを作れません: %1").arg(QFileInfo(path).absolutePath());
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        m_error = QStringLiteral("SQLite のドライバがありません (libqt6sql6-sqlite)");
        return;
    }
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = QStringLiteral("記録を開けません: %1").arg(db.lastError().text());
        return;
    }
    // A file that is not a database (or a damaged one) fails here, and is
    // left as it is: the player may want it back.
    if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS games ("
                             " id INTEGER PRIMARY KEY, played_at TEXT NOT NULL,"
                             " course INTEGER NOT NULL, level INTEGER NOT NULL,"
                             " score INTEGER NOT NULL, hits INTEGER NOT NULL,"
                             " misses INTEGER NOT NULL, playing_ms INTEGER NOT NULL,"
                             " ended TEXT NOT NULL)"))
        || !exec(QStringLiteral("CREATE TABLE IF NOT EXISTS misses ("
                                " game INTEGER NOT NULL REFERENCES games(id),"
                                " falling INTEGER NOT NULL, typed INTEGER NOT NULL,"
                                " count INTEGER NOT NULL)")))
        db.close();
}

History::~History()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool History::exec(const QString &statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(statement))
        return true;
    m_error = QStringLiteral("記録を読み書きできません: %1").arg(query.lastError().text());
    return false;
}

bool History::add(const GameSummary &game, const QDateTime &playedAt)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return false;
    // The game and its misses go in together or not at all.
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO games (played_at, course, level, score, hits, misses,"
                                  " playing_ms, ended) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(playedAt.toUTC().toString(Qt::ISODate));
    insert.addBindValue(game.course);
    insert.addBindValue(game.level);
    insert.addBindValue(game.score);
    insert.addBindValue(game.hits);
    insert.addBindValue(game.misses);
    insert.addBindValue(game.playingMs);
    insert.addBindValue(game.end);
    QString failure;
    if (!insert.exec())
        failure = insert.lastError().text();
    const QVariant id = insert.lastInsertId();
    for (const MissCount &miss : game.missCounts) {
        if (!failure.isEmpty())
            break;
        QSqlQuery row(db);
        row.prepare(QStringLiteral("INSERT INTO misses (game, falling, typed, count) VALUES (?, ?, ?, ?)"));
        row.addBindValue(id);
        row.addBindValue(int(miss.falling));
        row.addBindValue(miss.typed);
        row.addBindValue(miss.count);
        if (!row.exec())
            failure = row.lastError().text();
    }
    if (failure.isEmpty() && db.commit())
        return true;
    m_error = QStringLiteral("記録を書けません: %1").arg(failure.isEmpty() ? db.lastError().text() : failure);
    db.rollback();
    return false;
}

QList<History::Point> History::progress(int course, int level) const
{
    QList<Point> points;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return points;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT played_at, hits, misses, playing_ms FROM games"
                                 " WHERE course = ? AND level = ? ORDER BY id"));
    query.addBindValue(course);
    query.addBindValue(level);
    if (!query.exec())
        return points;
    while (query.next()) {
        GameSummary game;
        game.hits = query.value(1).toInt();
        game.misses = query.value(2).toInt();
        game.playingMs = query.value(3).toLongLong();
        points << Point{QDateTime::fromString(query.value(0).toString(), Qt::ISODate),
                        game.accuracy(), game.charactersPerMinute()};
    }
    return points;
}

QHash<quint8, int> History::missesByCharacter(int course, int level) const
{
    QHash<quint8, int> misses;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return misses;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT m.falling, SUM(m.count) FROM misses m JOIN games g"
                                 " ON g.id = m.game WHERE g.course = ? AND g.level = ?"
                                 " GROUP BY m.falling"));
    query.addBindValue(course);
    query.addBindValue(level);
    if (!query.exec())
        return misses;
    while (query.next())
        misses.insert(quint8(query.value(0).toInt()), query.value(1).toInt());
    return misses;
}

QString History::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/kestrava/kestrava-coach.sqlite");
}
