#include "game/gamelog.h"

Q_LOGGING_CATEGORY(lcGame, "kestrava.game", QtWarningMsg)
