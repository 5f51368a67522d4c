#pragma once

#include <QString>

#include <optional>

struct KeptGame;

// How the coach writes a game's figures, alike in the summary after a game,
// the list of games and the chart's tips.

// "カタカナ", "初級", "カタカナ 初級"; a question mark for a course or level
// the game does not have.
QString courseText(int course);
QString levelText(int level);
QString courseAndLevel(int course, int level);
// "66.7 %", or a dash for a game without a key.
QString accuracyText(std::optional<double> accuracy);
// "40.0 字/分", or a dash for a game without a hit.
QString speedText(std::optional<double> charactersPerMinute);
// When a game was played, in the player's time zone: "2026-12-20 18:00".
QString playedAtText(const KeptGame &game);
// One game in a few lines: when, the course and level, the score and keys,
// accuracy and speed.
QString gameFiguresText(const KeptGame &game);
