#pragma once

#include "highscore/highscoretable.h"

#include <QDate>
#include <QString>

// The rules of entering a finished game into a ranking.

// The name the input box opens with, and the one recorded for an empty answer.
inline constexpr char DEFAULT_PLAYER_NAME[] = "Nobody";
constexpr int PLAYER_NAME_LENGTH = 6;

// The prompt of the name box, its lines joined by CR.
QString rankingPrompt();

// The name to record for an answer: "Nobody" for an empty one, otherwise its
// first six (whole) characters. Blanks stay.
QString playerName(const QString &answer);

// A name as the file holds it, in Shift-JIS. A character Shift-JIS cannot hold
// becomes "?", and a control character a blank: a CR or LF in a name would
// shift every later line of the file.
QByteArray nameForFile(const QString &name);

// The date of an entry, yy/mm/dd.
QByteArray rankingDate(const QDate &date);

// Where a new score goes: the first entry (1 to 10) whose score is lower.
// Entries with an equal score stay above it. 0 when no entry is lower.
int rankingPosition(const HighScoreEntries &entries, qint16 score);

// The new order: `working` (the working copy of the loaded entries) with the
// loaded entries from `position` on moved down one place, the last one
// dropped, and `entry` at `position` (1 to 10).
HighScoreEntries insertIntoRanking(const HighScoreEntries &loaded, HighScoreEntries working,
                                   int position, const HighScoreEntry &entry);
