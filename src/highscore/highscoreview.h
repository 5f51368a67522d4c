#pragma once

#include "highscore/highscoretable.h"

#include <QList>
#include <QString>

// The text of the high-score view: fifteen lines, each a list of fields that
// start at a print column (counted from 1, each as wide as the font's
// average character; 0 means where the line starts).
struct ViewField
{
    int column;
    QString text;
    bool operator==(const ViewField &other) const
    {
        return column == other.column && text == other.text;
    }
};
using ViewLine = QList<ViewField>;

constexpr int VIEW_NAME_COLUMN = 5;
constexpr int VIEW_DATE_COLUMN = 13;
constexpr int VIEW_SCORE_COLUMN = 20;

// A heading, the column titles and one line per entry: the rank right-aligned
// in two characters, the first six characters of the name, the date from its
// fourth character on (mm/dd), and the score right-aligned in four characters.
// A score of more than four digits is shown whole rather than cut. The window
// draws of each field only what fits before the next one's column, so a
// full-width name (twice as wide) never pushes the date and score aside.
QList<ViewLine> highScoreViewLines(const HighScoreTable &table);

// A value of the file as the view shows it: decoded from Shift-JIS, with a
// visible replacement mark for every byte that did not decode and for every
// control character, so nothing invisible or line-breaking reaches the screen.
QString viewText(const QByteArray &value);
