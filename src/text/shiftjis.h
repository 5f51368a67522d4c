#pragma once

#include <QByteArray>
#include <QString>

// All text the game keeps on disk and every character it drops is Shift-JIS
// (code page 932). Inside the program text is QString; these two convert at
// the edges. Bytes that do not decode become U+FFFD, so a damaged file still
// shows something readable while its bytes stay untouched elsewhere.
QByteArray toShiftJis(const QString &text);
QString fromShiftJis(const QByteArray &bytes);

// True when this Qt can convert Shift-JIS at all (Debian's Qt does, through ICU).
bool shiftJisAvailable();
