#pragma once

#include <QString>

// The words of the coach's page of how to play, as rich text: the game's
// rules, typing the katakana course by key position with the kana layout
// picture, where the coach's figures come from and what it keeps, and the
// rule of the kana lessons. The numbers in it (the landing tick, the miss
// limit, the courses' characters, the levels' speeds, the lessons' mark)
// are the game's and the coach's own constants, so the page says what the
// code does. The picture is the image resource named `picture`.
QString howToPlayHtml(const QString &picture);
