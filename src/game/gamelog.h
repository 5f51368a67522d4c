#pragma once

#include <QLoggingCategory>

class GameEvents;

// What the game does, line by line: each new character, each judged key and
// each end of a game. Off unless switched on through Qt's logging rules
// (QT_LOGGING_RULES="kestrava.game.debug=true"), which is how the end-to-end
// tests follow a game they play with real keys.
Q_DECLARE_LOGGING_CATEGORY(lcGame)

// Writes the game's events to the game log as they happen (all but the
// ranking entry, which the high-score file records). The end-to-end
// tests read these lines: their wording is fixed.
void logGameEvents(GameEvents &events);
