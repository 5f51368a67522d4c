#pragma once

// The coach's database as another program sees it: counting its rows, and
// holding a transaction for as long as a test wants.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// How many rows a table of the database holds, as another program sees it.
inline int rowsIn(const QString &path, const QString &table)
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("counter"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), db);
            if (query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("counter"));
    return rows;
}

// Another program's connection to the database, holding a transaction until
// it is released: IMMEDIATE keeps others from writing, EXCLUSIVE from reading too.
class HeldDatabase
{
public:
    HeldDatabase(const QString &path, const QString &begin)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(path);
        m_held = db.open() && QSqlQuery(db).exec(begin);
    }
    ~HeldDatabase()
    {
        release();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
    bool held() const { return m_held; }
    void release()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("holder"), false);
        if (m_held)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        m_held = false;
        db.close();
    }

private:
    bool m_held = false;
};
