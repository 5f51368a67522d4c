#pragma once

#include <QLoggingCategory>

// What the game does, line by line: each new character, each judged key and
// each end of a game. Off unless switched on through Qt's logging rules
// (QT_LOGGING_RULES="kestrava.game.debug=true"), which is how the end-to-end
// tests follow a game they play with real keys.
Q_DECLARE_LOGGING_CATEGORY(lcGame)
