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
            if (!trimmed.isEmpty())
                entry.patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        // An entry that matches nothing would only show a blank list.
        if (entry.patterns.isEmpty())
            continue;
        // A list line must say something: without a description it shows what it matches.
        if (entry.description.isEmpty())
            entry.description = parts.at(i + 1).trimmed();
        entries << entry;
    }
    return entries;
}
