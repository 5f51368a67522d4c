#pragma once

#include <QString>

// The first `count` characters of a text, counting whole characters: one
// outside the Basic Multilingual Plane (an emoji, a rare kanji) is never cut
// in half.
QString firstCharacters(const QString &text, int count);
