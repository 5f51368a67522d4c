#pragma once

#include <QFont>

class QLabel;

// The two faces the window draws with, bold as every caption of the game.
// Latin captions: a bold serif face. The play field, the course and level
// names and the high-score table: a face that draws half-width katakana and
// kanji. Sizes are points at the reference 96 dpi.
QFont latinFont(double points, bool italic = false);
QFont japaneseFont(double points);

// The captions were designed for a narrow face; where the label's text in its
// font would be cut off at the label's edge, the font is condensed just
// enough to fit.
void condenseToFit(QLabel *label);
