#include "highscore/highscoretable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

HighScoreTable asRead(const HighScoreTable &table)
{
    HighScoreTable result = table;
    for (int i = 0; i < HS_VALUES; ++i)
        valueAt(result, i) = withoutLeadingBlanks(valueAt(result, i));
    return result;
}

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
