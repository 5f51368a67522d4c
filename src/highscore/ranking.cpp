/*
 * Prepares a finished game for the ranking: the name is cut and encoded, the date formatted, and
 * the place found by score. The functions share no state; the place rankingPosition returns is
 * what insertIntoRanking expects, with 0 leaving the entries unchanged.
 */
#include "highscore/ranking.h"

#include "text/characters.h"
#include "text/shiftjis.h"

namespace {
const QChar CR(13);
}

QString rankingPrompt()
{
    return QString() + CR + QStringLiteral("  おめでとう！") + CR + CR
        + QStringLiteral("  あなたの名前を") + CR + QStringLiteral(" 入力してください") + CR + CR
        + QStringLiteral("６文字以内、半角入力");
}

QString playerName(const QString &answer)
{
    if (answer.isEmpty())
        return QString::fromLatin1(DEFAULT_PLAYER_NAME);
    return firstCharacters(answer, PLAYER_NAME_LENGTH);
}

QByteArray nameForFile(const QString &name)
{
    QByteArray bytes;
    for (const uint c : name.toUcs4()) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            bytes += ' ';
            continue;
        }
        const QByteArray encoded = shiftJisCharacter(char32_t(c));
        bytes += encoded.isEmpty() ? QByteArray("?") : encoded;
    }
    return bytes;
}

QByteArray rankingDate(const QDate &date)
{
    // Zero padding keeps the month at the fourth character, where the view starts reading.
    return QStringLiteral("%1/%2/%3")
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .toLatin1();
}

int rankingPosition(const HighScoreEntries &entries, qint16 score)
{
    // Relies on entries sorted best first. Against the defaults 150, 140, ... 60, a score of 140
    // gets place 3 and 60 gets 0.
    for (int i = 1; i <= HS_ENTRIES; ++i)
        if (scoreNumericValue(entries[std::size_t(i - 1)].score) < score)
            return i;
    return 0;
}

HighScoreEntries insertIntoRanking(const HighScoreEntries &loaded, HighScoreEntries working,
                                   int position, const HighScoreEntry &entry)
{
    if (position < 1 || position > HS_ENTRIES)
        return working;
    // Copying from `loaded` keeps an entry already moved from being copied again into each lower
    // place.
    for (int i = position + 1; i <= HS_ENTRIES; ++i)
        working[std::size_t(i - 1)] = loaded[std::size_t(i - 2)];
    working[std::size_t(position - 1)] = entry;
    return working;
}
