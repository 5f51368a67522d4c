#pragma once

#include <QImage>
#include <QString>

// The JIS kana layout the katakana course is typed on, as one picture: the
// coach's JIS keyboard with the kana the game reads at each key, white the
// key alone, yellow with Shift, grey a mark on the key that is not in the
// course. The README's picture and the coach's page of how to play are both
// this drawing.

// The picture with `caption` (what the three colours mean) in a band below
// the keys; without the band when it is empty, for a page that says it in
// its own words.
QImage drawKanaLayout(const QString &caption);

// How much taller the caption's band makes the picture.
constexpr int KANA_LAYOUT_CAPTION_HEIGHT = 36;

// The kana are drawn in this face; where it is missing, Qt quietly draws
// them in whatever face it finds instead.
bool kanaLayoutFaceInstalled();
