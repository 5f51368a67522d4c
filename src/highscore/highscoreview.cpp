/*
 * Turns a ranking into lines of text fields with their print columns, and leaves the drawing to
 * the caller. Each value is decoded from Shift-JIS by viewText first and only then trimmed, cut or
 * padded, so those steps count characters, not bytes.
 */
#include "highscore/highscoreview.h"

#include "text/characters.h"
#include "text/shiftjis.h"

namespace {

constexpr char16_t kReplacementMark = u'\uFFFD';

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

}  // namespace

QString viewText(const QByteArray &value)
{
    QString text = fromShiftJis(value);
    // Marks are swapped in one for one, so the text keeps its length and later cuts by position
    // still fit.
    for (QChar &c : text) {
        // Qt's decoder gives U+001A for most bytes it cannot decode.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = QChar(kReplacementMark);
    }
    return text;
}

QList<ViewLine> highScoreViewLines(const HighScoreTable &table)
{
    QList<ViewLine> lines;
    lines << ViewLine{};
    lines << ViewLine{{0, QStringLiteral("    ") + viewText(table.courseName) + QLatin1Char(' ')
                              + viewText(table.levelName)}};
    lines << ViewLine{};
    lines << ViewLine{{0, QStringLiteral("      ") + QStringLiteral("Name    ")
                              + QStringLiteral("Date   ") + QStringLiteral("Score")}};
    lines << ViewLine{};
    for (int i = 1; i <= HS_ENTRIES; ++i) {
        const HighScoreEntry &entry = table.entries[std::size_t(i - 1)];
        // The first default entry gives " 1", "*****", "01/06" and " 150". A date of three
        // characters or fewer leaves an empty field.
        lines << ViewLine{
            {0, QString::number(i).rightJustified(2)},
            {VIEW_NAME_COLUMN, firstCharacters(viewText(entry.name), 6)},
            {VIEW_DATE_COLUMN, viewText(entry.date).mid(3)},
            {VIEW_SCORE_COLUMN, withoutLeadingBlanks(viewText(entry.score)).rightJustified(4)},
        };
    }
    return lines;
}
