#pragma once

#include <QLoggingCategory>

// What the coach shows, line by line: the lit key, each flash, each summary
// and each game kept. Off unless switched on through Qt's logging rules
// (QT_LOGGING_RULES="kestrava.coach.debug=true"), which is how the
// end-to-end test follows the coach beside a game it plays.
Q_DECLARE_LOGGING_CATEGORY(lcCoach)
