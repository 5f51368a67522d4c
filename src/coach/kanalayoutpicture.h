#pragma once

#include <QImage>
#include <QString>

// The JIS kana layout the katakana course is typed on, as one picture: the
// coach's JIS keyboard with the kana the game reads at each key, white the
// key alone, yellow with Shift, grey a mark on the key that is not in the
// course. The README's picture and the coach's page of how to play are both
// this drawing.

// The picture: the keys with a margin all round, and `caption` (what the
// three colours mean) in a band between the keys and the bottom margin;
// without the band when it is empty, for a page that says it in its own
// words.
QImage drawKanaLayout(const QString &caption);

constexpr int KANA_LAYOUT_MARGIN = 16;          // px around the keys
constexpr int KANA_LAYOUT_CAPTION_HEIGHT = 36;  // px of the caption's band

// The kana are drawn in this face; where it is missing, Qt quietly draws
// them in whatever face it finds instead.
bool kanaLayoutFaceInstalled();
