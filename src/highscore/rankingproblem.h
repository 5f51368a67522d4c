#pragma once

#include <QString>

// Why a ranking could not be written, as the player is told: the reason in
// Japanese first, then (after a CR) what the system said, for whoever has to
// look further.
QString rankingProblem(const QString &reason, const QString &detail);

// The Japanese reason for an errno value met while writing a ranking, with the
// system's own text after it.
QString rankingSystemProblem(int error, const QString &detail);
