#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole-file reads and writes for tests; a file that cannot be read reads as empty.

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

#ifdef KESTRAVA_FIXTURES
// A file of tests/fixtures.
inline QByteArray fixture(const QString &name)
{
    return fileBytes(QStringLiteral(KESTRAVA_FIXTURES "/") + name);
}
#endif
