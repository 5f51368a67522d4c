#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// The keyboards the coach draws, to scale: every key's place and size in key
// pitches (1.0 is one key, 19.05 mm), its evdev code and its printed Latin
// legends. The kana on a key are not listed here: they come from the game's
// own key mapping (game/keymapping.h), so the coach lights the key the game
// takes for a character and no second copy of the kana layout exists.

enum class Board { Jis, Us };

struct KeyCap
{
    int evdev;
    QRectF rect;
    QString latin;         // printed legend; the capital letter on a letter key
    QString latinShifted;  // the upper legend, where the key has one
    bool kana;             // a typing key of the main block, with a kana of its own
    // The part of an L-shaped Enter in the row below `rect`; empty elsewhere.
    QRectF lower = {};
};

struct KeyboardLayout
{
    QList<KeyCap> keys;  // one cap for each key
    QSizeF size;
};

// The main block of a JIS 109-key or a US 104-key keyboard.
const KeyboardLayout &mainBlock(Board board);
// The numeric keypad, the same on both.
const KeyboardLayout &tenKeyPad();

// The key to press for a character of a course, and whether Shift goes with
// it; evdev 0 when the board has no key for it.
struct LitKey
{
    int evdev = 0;
    bool shift = false;
    bool operator==(const LitKey &other) const { return evdev == other.evdev && shift == other.shift; }
};
LitKey litKeyFor(Board board, qint16 course, quint8 byte);

// The kana a key of `board` carries unshifted and shifted, as the game reads
// that key; 0 where it has none. A shifted kana that the board types
// unshifted on a key of its own (ｰ on the JIS ¥ key) is not printed twice.
quint8 plainKana(const KeyCap &key);
quint8 shiftedKana(Board board, const KeyCap &key);

// Both Shift keys, lit with a key that needs Shift.
constexpr int EVDEV_LEFTSHIFT = 42;
constexpr int EVDEV_RIGHTSHIFT = 54;

// Where a typed code was most likely pressed: the key of the course that types
// it (its lit key), or, in the katakana course, the key whose kana it is;
// Esc, Enter, Tab, Backspace and the space bar by the codes they type; 0
// when no key of the board types it.
LitKey keyOfTypedCode(Board board, qint16 course, int code);
