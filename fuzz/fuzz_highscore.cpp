// Whatever bytes a high-score file holds: the reader keeps to its line rules,
// a ranking written back reads as the same ranking, every score text has a
// sane value, and the high-score view shows no control character.

#include "fuzzcheck.h"

#include "highscore/highscoretable.h"
#include "highscore/highscoreview.h"
#include "text/shiftjis.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// What a missing value is taken from in the game: the ranking a reset writes.
const HighScoreTable &defaultRanking()
{
    static const HighScoreTable table = defaultHighScoreTable(
        toShiftJis(QStringLiteral("アルファベット")), toShiftJis(QStringLiteral("初級")));
    return table;
}

QList<QByteArray> valuesInFileOrder(const HighScoreTable &table)
{
    QList<QByteArray> values{table.courseName, table.levelName};
    for (const HighScoreEntry &entry : table.entries)
        values << entry.name << entry.date << entry.score;
    return values;
}

QByteArray withoutLeadingBlanks(const QByteArray &value)
{
    qsizetype blanks = 0;
    while (blanks < value.size() && value.at(blanks) == ' ')
        ++blanks;
    return value.mid(blanks);
}

// The lines of a file as a text editor shows them: split at LF, with the CR
// before it dropped; an unended last line is a line too.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.isEmpty() || bytes.endsWith('\n'))
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

ParsedHighScores checkParse(const QByteArray &bytes)
{
    const ParsedHighScores parsed = parseHighScoreFile(bytes, defaultRanking());
    const QList<QByteArray> lines = linesOf(bytes);
    const qsizetype fromFile = std::min<qsizetype>(lines.size(), HS_VALUES);
    FUZZ_CHECK(parsed.valuesRead == fromFile);

    // The first 32 lines without their leading blanks, the rest from the default.
    const QList<QByteArray> values = valuesInFileOrder(parsed.table);
    const QList<QByteArray> defaults = valuesInFileOrder(defaultRanking());
    for (qsizetype i = 0; i < HS_VALUES; ++i)
        FUZZ_CHECK(values.at(i) == withoutLeadingBlanks(i < fromFile ? lines.at(i) : defaults.at(i)));
    return parsed;
}

void checkRoundTrip(const HighScoreTable &table)
{
    const QByteArray written = serialiseHighScoreTable(table);
    FUZZ_CHECK(written.count("\r\n") == HS_VALUES && written.endsWith("\r\n"));
    FUZZ_CHECK(written.count('\n') == HS_VALUES);

    // Read back with a fallback that holds nothing: every value must come from the file.
    const ParsedHighScores reread = parseHighScoreFile(written, HighScoreTable{});
    FUZZ_CHECK(reread.valuesRead == HS_VALUES);
    FUZZ_CHECK(reread.table == table);
    FUZZ_CHECK(serialiseHighScoreTable(reread.table) == written);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a score text by the C library: the number at its start (after
// blanks, a sign, digits and a fraction) as strtod reads it.
struct ReferenceValue
{
    bool anyDigit = false;
    int significantDigits = 0;  // integer digits after leading zeros
    int fractionDigits = 0;
    double value = 0.0;
};

ReferenceValue referenceValue(const QByteArray &text)
{
    ReferenceValue reference;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size && text.at(pos) == ' ')
        ++pos;
    std::string number;
    if (pos < size && (text.at(pos) == '+' || text.at(pos) == '-'))
        number += text.at(pos++);
    for (; pos < size && isDigit(text.at(pos)); ++pos) {
        reference.anyDigit = true;
        if (reference.significantDigits > 0 || text.at(pos) != '0')
            ++reference.significantDigits;
        number += text.at(pos);
    }
    if (pos < size && text.at(pos) == '.') {
        number += '.';
        for (++pos; pos < size && isDigit(text.at(pos)); ++pos) {
            reference.anyDigit = true;
            ++reference.fractionDigits;
            number += text.at(pos);
        }
    }
    if (reference.anyDigit)
        reference.value = std::strtod(number.c_str(), nullptr);
    return reference;
}

void checkScore(const QByteArray &text)
{
    const double value = scoreNumericValue(text);
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(std::fabs(value) <= 1e15);
    FUZZ_CHECK(!(value == 0.0 && std::signbit(value)));

    // Blanks in front and anything after the number change nothing.
    FUZZ_CHECK(scoreNumericValue(' ' + text) == value);
    FUZZ_CHECK(scoreNumericValue(text + 'x') == value);

    const ReferenceValue reference = referenceValue(text);
    if (!reference.anyDigit)
        FUZZ_CHECK(value == 0.0);
    else if (reference.significantDigits > 15)
        FUZZ_CHECK(std::fabs(value) == 1e15 && std::signbit(value) == std::signbit(reference.value));
    else if (reference.fractionDigits <= 20)
        FUZZ_CHECK(value == reference.value || (value == 0.0 && reference.value == 0.0));
    else
        // Digits past the twentieth of the fraction are dropped: a change below 1e-20.
        FUZZ_CHECK(std::fabs(value - reference.value) <= 1e-20 + 1e-15 * std::fabs(reference.value));

    // The nearest 16-bit integer, halves away from zero.
    const int rounded = roundedScoreValue(text);
    if (value >= 32767.5) {
        FUZZ_CHECK(rounded == 32767);
    } else if (value <= -32768.5) {
        FUZZ_CHECK(rounded == -32768);
    } else {
        const double off = std::fabs(value - rounded);
        FUZZ_CHECK(off <= 0.5);
        if (off == 0.5)
            FUZZ_CHECK(std::fabs(double(rounded)) > std::fabs(value));
    }
}

// Nothing that breaks a line or hides on screen: no control character, no
// paragraph or line separator, no half of a surrogate pair.
bool showsCleanly(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
            continue;
        }
        if (c.isLowSurrogate())
            return false;
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

void checkViewText(const QByteArray &value)
{
    const QString text = viewText(value);
    FUZZ_CHECK(showsCleanly(text));
    // Every byte shows as something, and no byte as more than one character.
    FUZZ_CHECK(text.isEmpty() == value.isEmpty());
    FUZZ_CHECK(text.size() <= value.size());

    // Plain ASCII shows as it is, each control byte as a mark of its own.
    bool ascii = true;
    for (const char byte : value)
        ascii = ascii && quint8(byte) < 0x80;
    if (!ascii)
        return;
    FUZZ_CHECK(text.size() == value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char byte = value.at(i);
        if (byte >= 0x20 && byte != 0x7F)
            FUZZ_CHECK(text.at(i) == QLatin1Char(byte));
        else
            FUZZ_CHECK(text.at(i) == QChar(u'\uFFFD'));
    }
}

void checkView(const HighScoreTable &table)
{
    const QList<ViewLine> lines = highScoreViewLines(table);
    FUZZ_CHECK(lines.size() == 5 + HS_ENTRIES);
    for (const ViewLine &line : lines)
        for (const ViewField &field : line)
            FUZZ_CHECK(showsCleanly(field.text));

    for (int i = 0; i < HS_ENTRIES; ++i) {
        const HighScoreEntry &entry = table.entries[std::size_t(i)];
        const ViewLine &line = lines.at(5 + i);
        FUZZ_CHECK(line.size() == 4);
        FUZZ_CHECK(line.at(0).column == 0 && line.at(1).column == VIEW_NAME_COLUMN
                   && line.at(2).column == VIEW_DATE_COLUMN && line.at(3).column == VIEW_SCORE_COLUMN);
        FUZZ_CHECK(line.at(0).text == QString::number(i + 1).rightJustified(2));

        // The name: its first six whole characters.
        const QString name = viewText(entry.name);
        const qsizetype shown = line.at(1).text.toUcs4().size();
        FUZZ_CHECK(name.startsWith(line.at(1).text));
        FUZZ_CHECK(shown == std::min<qsizetype>(6, name.toUcs4().size()));

        // The score: right-aligned in four places, never cut.
        const QString score = line.at(3).text;
        FUZZ_CHECK(score.size() >= 4);
        FUZZ_CHECK(score.endsWith(viewText(withoutLeadingBlanks(entry.score))));
    }
}

void checkFileRead(const QByteArray &bytes, const ParsedHighScores &parsed)
{
    static const QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("HSA_LV1.DAT"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    const HighScoreFileRead read = readHighScoreFile(path, defaultRanking());
    FUZZ_CHECK(read.error.isEmpty());
    FUZZ_CHECK(read.table == parsed.table);
    FUZZ_CHECK(read.status
               == (parsed.valuesRead == HS_VALUES ? HighScoreFileRead::Status::Complete
                                                  : HighScoreFileRead::Status::Short));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const ParsedHighScores parsed = checkParse(bytes);
    checkRoundTrip(parsed.table);

    checkScore(bytes);
    for (const HighScoreEntry &entry : parsed.table.entries)
        checkScore(entry.score);

    checkViewText(bytes);
    for (const QByteArray &value : valuesInFileOrder(parsed.table))
        checkViewText(value);
    checkView(parsed.table);

    checkFileRead(bytes, parsed);
    return 0;
}
