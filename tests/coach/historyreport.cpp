// Prints the coach's database as the end-to-end test reads it: one line per
// game (course level score hits misses ended), one per miss pair (falling
// typed count), then each game's typing time in milliseconds and how many
// rows share its identity (boot id and start), oldest first.
// Usage: coach-history-report path/to/kestrava-coach.sqlite

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return 1;
    QTextStream out(stdout);
    QSqlQuery games(QStringLiteral("SELECT course, level, score, hits, misses, ended FROM games ORDER BY id"));
    while (games.next())
        out << "game " << games.value(0).toInt() << ' ' << games.value(1).toInt() << ' '
            << games.value(2).toInt() << ' ' << games.value(3).toInt() << ' ' << games.value(4).toInt()
            << ' ' << games.value(5).toString() << '\n';
    QSqlQuery misses(QStringLiteral("SELECT falling, typed, count FROM misses ORDER BY game, rowid"));
    while (misses.next())
        out << "miss " << misses.value(0).toInt() << ' ' << misses.value(1).toInt() << ' '
            << misses.value(2).toInt() << '\n';
    QSqlQuery typing(QStringLiteral("SELECT typing_ms, (SELECT COUNT(*) FROM games o WHERE o.boot_id = g.boot_id"
                                    " AND o.started_us = g.started_us) FROM games g ORDER BY id"));
    while (typing.next())
        out << "typing " << typing.value(0).toLongLong() << ' ' << typing.value(1).toInt() << '\n';
    return games.isActive() && typing.isActive() ? 0 : 1;
}
