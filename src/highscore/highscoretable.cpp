#include "highscore/highscoretable.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A high-score file is 32 short lines, a few hundred bytes. Reading stops after
// this many bytes, so a huge or endless file cannot swallow the memory.
constexpr qint64 kMaxReadBytes = qint64(1) << 20;
constexpr qint64 kReadChunk = qint64(64) << 10;

// Score texts with more integer digits than this count as this value: far
// beyond any score a game can reach, and still exact in a double.
constexpr int kMaxScoreDigits = 15;
constexpr double kScoreSaturation = 1e15;
// Fraction digits beyond these change nothing a double can hold.
constexpr int kMaxFractionDigits = 20;

// The value at a position in file order: 0 course name, 1 level name, then
// name, date and score text of each entry.
template<typename Table>
auto &valueAt(Table &table, int index)
{
    if (index == 0)
        return table.courseName;
    if (index == 1)
        return table.levelName;
    auto &entry = table.entries[std::size_t((index - 2) / HS_FIELDS)];
    switch ((index - 2) % HS_FIELDS) {
    case 0:
        return entry.name;
    case 1:
        return entry.date;
    default:
        return entry.score;
    }
}

QByteArray withoutLeadingBlanks(const QByteArray &value)
{
    qsizetype start = 0;
    while (start < value.size() && value.at(start) == ' ')
        ++start;
    return value.mid(start);
}

// The fallback as if each of its values had been read from a file.
HighScoreTable asRead(const HighScoreTable &table)
{
    HighScoreTable result = table;
    for (int i = 0; i < HS_VALUES; ++i)
        valueAt(result, i) = withoutLeadingBlanks(valueAt(result, i));
    return result;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What stands at a path, as far as reading and writing a ranking cares.
enum class PathKind { Missing, RegularFile, Directory, Pipe, Device };

PathKind pathKind(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return PathKind::Missing;
    if (S_ISREG(status.st_mode))
        return PathKind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return PathKind::Directory;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return PathKind::Pipe;
    return PathKind::Device;
}

} // namespace

HighScoreTable defaultHighScoreTable(const QByteArray &courseName, const QByteArray &levelName)
{
    HighScoreTable table;
    table.courseName = courseName;
    table.levelName = levelName;
    for (int i = 1; i <= HS_ENTRIES; ++i) {
        HighScoreEntry &entry = table.entries[std::size_t(i - 1)];
        entry.name = EMPTY_ENTRY_NAME;
        entry.date = EMPTY_ENTRY_DATE;
        entry.score = ' ' + QByteArray::number(EMPTY_SCORE_TOP - EMPTY_SCORE_STEP * i);
    }
    return table;
}

double scoreNumericValue(const QByteArray &scoreText)
{
    const qsizetype size = scoreText.size();
    qsizetype pos = 0;
    while (pos < size && scoreText.at(pos) == ' ')
        ++pos;

    bool negative = false;
    if (pos < size && (scoreText.at(pos) == '+' || scoreText.at(pos) == '-')) {
        negative = scoreText.at(pos) == '-';
        ++pos;
    }

    // Integer digits, leading zeros left out so they cannot saturate anything.
    QByteArray whole;
    bool anyDigit = false;
    for (; pos < size && isDigit(scoreText.at(pos)); ++pos) {
        anyDigit = true;
        if (whole.isEmpty() && scoreText.at(pos) == '0')
            continue;
        if (whole.size() <= kMaxScoreDigits)
            whole += scoreText.at(pos);
    }

    QByteArray fraction;
    if (pos < size && scoreText.at(pos) == '.') {
        for (++pos; pos < size && isDigit(scoreText.at(pos)); ++pos) {
            anyDigit = true;
            if (fraction.size() < kMaxFractionDigits)
                fraction += scoreText.at(pos);
        }
    }

    if (!anyDigit)
        return 0.0;

    double value;
    if (whole.size() > kMaxScoreDigits) {
        value = kScoreSaturation;
    } else {
        // A plain "digits.digits" text, which toDouble converts exactly rounded.
        const QByteArray plain = (whole.isEmpty() ? QByteArray("0") : whole) + '.'
            + (fraction.isEmpty() ? QByteArray("0") : fraction);
        bool ok = false;
        value = plain.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            value = kScoreSaturation;
    }
    if (value == 0.0)
        return 0.0;  // no negative zero
    return negative ? -value : value;
}

qint16 roundedScoreValue(const QByteArray &scoreText)
{
    const double rounded = std::round(scoreNumericValue(scoreText));  // halves away from zero
    const double low = std::numeric_limits<qint16>::min();
    const double high = std::numeric_limits<qint16>::max();
    return qint16(std::clamp(rounded, low, high));
}

QByteArray serialiseHighScoreTable(const HighScoreTable &table)
{
    QByteArray bytes;
    for (int i = 0; i < HS_VALUES; ++i) {
        bytes += valueAt(table, i);
        bytes += "\r\n";
    }
    return bytes;
}

ParsedHighScores parseHighScoreFile(const QByteArray &bytes, const HighScoreTable &fallback)
{
    ParsedHighScores result;
    result.table = asRead(fallback);

    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    int count = 0;
    while (count < HS_VALUES && pos < size) {
        qsizetype end = bytes.indexOf('\n', pos);
        qsizetype next = end + 1;
        if (end < 0) {  // a last line without a line end is still a value
            end = size;
            next = size;
        }
        if (end > pos && bytes.at(end - 1) == '\r')
            --end;
        valueAt(result.table, count) = withoutLeadingBlanks(bytes.mid(pos, end - pos));
        ++count;
        pos = next;
    }
    result.valuesRead = count;
    return result;
}

HighScoreFileRead readHighScoreFile(const QString &path, const HighScoreTable &fallback)
{
    HighScoreFileRead result;

    const QFileInfo info(path);
    if (!info.exists()) {
        result.table = asRead(fallback);
        result.status = HighScoreFileRead::Status::Missing;
        return result;
    }

    QFile file(path);
    const auto unreadable = [&](const QString &why) {
        result.table = asRead(fallback);
        result.status = HighScoreFileRead::Status::Unreadable;
        result.error = why.isEmpty() ? QStringLiteral("cannot read %1").arg(path) : why;
        return result;
    };
    // Opening a pipe waits for a writer that may never come.
    if (pathKind(path) == PathKind::Pipe)
        return unreadable(QStringLiteral("%1 is a pipe, not a file").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());

    // Read in chunks until the 32 lines are in, the file ends or the cap is hit.
    QByteArray bytes;
    qsizetype lineEnds = 0;
    while (lineEnds < HS_VALUES && bytes.size() < kMaxReadBytes) {
        const QByteArray chunk = file.read(std::min(kReadChunk, kMaxReadBytes - bytes.size()));
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return unreadable(file.errorString());
            break;
        }
        lineEnds += chunk.count('\n');
        bytes += chunk;
    }
    // A line the cap cut off is not a value: the read ends with the last whole line.
    if (lineEnds < HS_VALUES && bytes.size() >= kMaxReadBytes && !file.peek(1).isEmpty())
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    file.close();

    const ParsedHighScores parsed = parseHighScoreFile(bytes, fallback);
    result.table = parsed.table;
    result.status = parsed.valuesRead < HS_VALUES ? HighScoreFileRead::Status::Short
                                                  : HighScoreFileRead::Status::Complete;
    return result;
}

QString writeHighScoreFile(const QString &path, const HighScoreTable &table)
{
    // The new ranking replaces the old file by a rename, which would also
    // replace a pipe or a device node standing at the path: only ever replace
    // a regular file (or make a new one).
    switch (pathKind(path)) {
    case PathKind::Missing:
    case PathKind::RegularFile:
        break;
    case PathKind::Directory:
        return QStringLiteral("%1 is a folder, not a file").arg(path);
    case PathKind::Pipe:
    case PathKind::Device:
        return QStringLiteral("%1 is not a regular file").arg(path);
    }
    QSaveFile file(path);
    const auto failure = [&]() {
        const QString why = file.errorString();
        return why.isEmpty() ? QStringLiteral("Cannot write %1").arg(path) : why;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure();

    // Flush before committing: commit() itself does not notice a write that
    // fails while it empties the buffer, and would put a cut-off file in place.
    const QByteArray bytes = serialiseHighScoreTable(table);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        QString why = QStringLiteral("Could not write all of %1").arg(path);
        if (file.error() != QFileDevice::NoError)
            why += QStringLiteral(" (%1)").arg(file.errorString());
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return failure();
    return QString();
}
