#pragma once

#include <QByteArray>
#include <QString>

// All text the game keeps on disk and every character it drops is Shift-JIS
// (code page 932). Inside the program text is QString; these two convert at
// the edges. Bytes that do not decode come out as replacement characters
// (U+001A or U+FFFD, depending on the sequence), so a damaged file still shows
// something; its bytes themselves are kept untouched wherever they are stored.
QByteArray toShiftJis(const QString &text);
QString fromShiftJis(const QByteArray &bytes);

// The Shift-JIS bytes of one character (one or two), or empty when Shift-JIS
// has no such character. The converter's stand-ins ("?", FC FC) for what it
// cannot convert never count: U+FFFD itself is not a Shift-JIS character.
QByteArray shiftJisCharacter(char32_t character);

// True when this Qt can convert Shift-JIS at all (Debian's Qt does, through ICU).
bool shiftJisAvailable();
