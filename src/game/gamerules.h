#pragma once

#include <QtGlobal>

#include <chrono>

// The rules of one game: its constants, the length of the visible phase of a
// tick, the random choices of a new character and the judging of one key.

constexpr qint16 FALL_TICKS = 45;     // the tick on which the character lands
constexpr qint16 MISS_LIMIT = 10;     // wrong keys that end a game
constexpr double STEP_DIVISOR = 1.5;  // the fall step is h - h / STEP_DIVISOR
constexpr qint16 COLUMN_COUNT = 12;   // start columns
constexpr qint16 KEY_ESCAPE = 27;

// The falling character is shown for a number of counting steps per tick:
// CPU value × speed value × blink factor. One step lasts this long, so the
// same sliders give the same game on every machine: 初級 shows its character
// 90 ms of each 200 ms tick, 中級 54 of 75 ms, 上級 24 of 30 ms.
constexpr std::chrono::nanoseconds COUNT_DURATION{300};

// How long the character stays visible in one tick. Counts of zero or less
// give no wait.
std::chrono::nanoseconds visiblePhase(qint16 cpuLoops, qint16 speedValue, qint16 blinkFactor);

// The CPU value of a level: the matching one of the three, 0 for any other level.
qint16 cpuLoopsFor(qint16 level, qint16 lv1, qint16 lv2, qint16 lv3);

// An index from 1 to count, from a draw r in [0, 1): floor(r × count + 1).
// A draw outside [0, 1) still gives an index inside the range.
int randomIndex(double r, int count);

// One more point; a score stays at 32,767 instead of wrapping.
qint16 raisedScore(qint16 score);

// What a typed code is to the game.
enum class KeyVerdict { Ignored, Hit, Miss };

struct KeyJudgement
{
    qint16 keyAscii;     // the code after the alphabet course's fold; 0 when consumed
    KeyVerdict verdict;
};

// Judges one typed code against the falling character's code. In the
// alphabet course the code is first folded with AND 0x5F (lower case to upper
// case; the space bar becomes 0 and so a miss there). The space bar is ignored
// and consumed; inside the course's range the falling character's code is a
// hit and any other a miss; every code outside the range is a miss.
KeyJudgement judgeKey(qint16 keyAscii, bool alphabetCourse, qint16 firstCode, qint16 lastCode,
                      qint16 fallingCode);
