/*
 * Defines the category with a warning threshold, so its qCDebug lines stay silent by default.
 */
#include "coach/coachlog.h"

Q_LOGGING_CATEGORY(lcCoach, "kestrava.coach", QtWarningMsg)
