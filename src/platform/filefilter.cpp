#include "platform/filefilter.h"

QList<FileFilterEntry> parseFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FileFilterEntry> entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilterEntry entry;
        entry.description = parts.at(i).trimmed();
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            entry.patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        if (entry.description.isEmpty() && entry.patterns.isEmpty())
            continue;
        if (entry.patterns.isEmpty())
            entry.patterns << QStringLiteral("*");
        entries << entry;
    }
    return entries;
}
