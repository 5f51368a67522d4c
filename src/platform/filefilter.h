#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of an open-file dialog's filter list.
struct FileFilterEntry
{
    QString description;  // what the list shows, e.g. "DataFile(*.dat)"
    QStringList patterns; // what it matches, e.g. {"*.dat"}
    bool operator==(const FileFilterEntry &other) const
    {
        return description == other.description && patterns == other.patterns;
    }
};

// Splits a filter text of description|pattern pairs ("DataFile(*.dat)|*.dat|
// All files(*.*)|*.*"). Patterns within one pair are separated by ";". A
// trailing "|" or a description without a pattern adds nothing; patterns
// without a description are described by their own text. The pattern "*.*"
// means every file, also those without a dot in their name.
QList<FileFilterEntry> parseFileFilter(const QString &filter);
