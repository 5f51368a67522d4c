#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// A ranking of ten games as the high-score files hold it. Every field is kept
// as the exact bytes read from the file (Shift-JIS), so a value nobody changed
// is written back byte for byte, even where it does not decode.

constexpr int HS_ENTRIES = 10;  // entries in a ranking
constexpr int HS_FIELDS = 3;    // name, date, score text
constexpr int HS_VALUES = 2 + HS_ENTRIES * HS_FIELDS;  // values in a file: 32

inline constexpr char EMPTY_ENTRY_NAME[] = "*****";
inline constexpr char EMPTY_ENTRY_DATE[] = "53/01/06";
constexpr int EMPTY_SCORE_TOP = 160;   // default score of entry i is TOP - STEP * i,
constexpr int EMPTY_SCORE_STEP = 10;   // so 150, 140, ... 60

struct HighScoreEntry
{
    QByteArray name;
    QByteArray date;   // yy/mm/dd
    QByteArray score;  // decimal text, possibly with leading blanks

    bool operator==(const HighScoreEntry &other) const
    {
        return name == other.name && date == other.date && score == other.score;
    }
};

using HighScoreEntries = std::array<HighScoreEntry, HS_ENTRIES>;

struct HighScoreTable
{
    QByteArray courseName;  // heading, line 1
    QByteArray levelName;   // heading, line 2
    HighScoreEntries entries;  // entry 0 is the best

    bool operator==(const HighScoreTable &other) const
    {
        return courseName == other.courseName && levelName == other.levelName
            && entries == other.entries;
    }
};

// The ranking a reset writes: the given heading (Shift-JIS bytes), ten entries
// "*****", "53/01/06" and a score text of one blank and the default score.
HighScoreTable defaultHighScoreTable(const QByteArray &courseName, const QByteArray &levelName);

// The numeric value of a score text: leading blanks are skipped, an optional
// sign and digits with an optional decimal fraction are read up to the first
// character that cannot continue the number; a text without a leading number
// is 0. Absurdly long numbers saturate instead of overflowing.
double scoreNumericValue(const QByteArray &scoreText);

// scoreNumericValue rounded to the nearest integer (halves away from zero) and
// clamped into the 16-bit range the game keeps scores in.
qint16 roundedScoreValue(const QByteArray &scoreText);

// The 32 values in file order, each ended by CR LF.
QByteArray serialiseHighScoreTable(const HighScoreTable &table);

// Reads up to 32 values from the bytes of a file: a value is one line without
// its line end (CR LF, or a bare LF) and without leading blanks. Lines after
// the 32nd are ignored. Values the bytes do not hold are taken from
// `fallback`, with their leading blanks dropped as if they had been read.
struct ParsedHighScores
{
    HighScoreTable table;
    int valuesRead = 0;  // how many of the 32 came from the bytes
};
ParsedHighScores parseHighScoreFile(const QByteArray &bytes, const HighScoreTable &fallback);

// The fallback as if each of its values had been read from a file: leading
// blanks dropped.
HighScoreTable asRead(const HighScoreTable &table);

// Reading and writing a ranking file by name (rankingfile.cpp). Only a
// regular file is read: a pipe, socket or device (after following links) is
// unreadable and never waited on.
struct HighScoreFileRead
{
    enum class Status { Complete, Missing, Unreadable, Short };
    HighScoreTable table;  // always a whole ranking: what could be read, the rest from the fallback
    Status status = Status::Complete;
    QString error;  // why the file could not be read (Unreadable), else empty
};
HighScoreFileRead readHighScoreFile(const QString &path, const HighScoreTable &fallback);

// Replaces the file atomically with the 32 values of `table`, under the
// ranking's lock (RankingFile). Returns an empty string on success, otherwise
// the reason it failed; the old file is then left whole. Only a regular file
// is ever replaced: a folder, a pipe or a device at the name is a failure.
QString writeHighScoreFile(const QString &path, const HighScoreTable &table);
