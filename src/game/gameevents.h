#pragma once

#include "game/gamerules.h"

#include <QObject>
#include <QString>

// How a game came to its end.
enum class GameEnd { Landed, TenthMiss };

// What happens in a game, announced from one place. The handlers emit these
// at the moments the player sees them; what follows a game (the game log, the
// session-bus adaptor) subscribes, wired in app/gamewiring.cpp. Everything is
// emitted on the window's thread and delivered directly.
class GameEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // A course or level was set up (from the menus, the labels or at start-up).
    void courseSetUp(int course, int level);
    // The start button began a game; the tick interval is in milliseconds.
    void gameStarted(int course, int level, int tickIntervalMs);
    // A new character began to fall: its Shift-JIS byte and its start column.
    void characterFell(int byte, int column);
    // A typed code was judged against the falling character's byte (0 when
    // none falls). The code is the one after the alphabet course's fold.
    void keyJudged(int code, int fallingByte, KeyVerdict verdict);
    // The falling character reached the bottom on this tick.
    void characterLanded(int tick);
    // The game is over, before any ranking entry.
    void gameEnded(int score, int misses, GameEnd end);
    // Sound was switched on or off in the menu.
    void soundSwitched(bool on);
    // A sound is about to play to its end (the hit or the landing sound).
    void soundPlayed(const QString &fileName);
    // The finished game went into a ranking: the high-score file written and
    // the game's place in it (1 to 10).
    void rankingEntryMade(const QString &file, int rank);
};

// The words the log and the bus use for a verdict and an end.
const char *verdictName(KeyVerdict verdict);
const char *gameEndName(GameEnd end);
