#pragma once

#include <QList>
#include <QString>

// From a key event to the codes the game judges. A code is what a Japanese
// keyboard driver delivers for a typed character: ASCII for letters, digits
// and control keys, the single Shift-JIS byte 0xA1 to 0xDF for half-width
// katakana, the two bytes of a double-byte character as one 16-bit value.
//
// The katakana course has to be playable on any keyboard, so a kana is taken
// from wherever it can be read: half-width text as it is; full-width katakana
// (what a kana keyboard layout types on X11 and Wayland) as its half-width
// byte; and otherwise, in the katakana course only, the physical key read on
// the JIS kana layout (with the usual places of a US keyboard for ﾛ and ｰ),
// whatever the layout makes of that key: a Latin letter, a dead key's
// accent, or no symbol at all.

struct TypedKey
{
    QString text;          // what the key typed; empty for keys that type nothing
    quint32 scanCode = 0;  // X keycode (evdev code + 8); 0 where none is known
    int key = 0;           // Qt::Key, read where no scan code is known
    bool shift = false;
    bool keypad = false;   // the platform marked the key as on the keypad (Wayland never does)
};

// The codes a key event types, in order; empty for a key that types no
// character (Shift, the arrows, a function key).
QList<qint16> typedCodes(const TypedKey &key, qint16 course);

// The code of a key going down as the key-down handler sees it (Esc 27,
// Enter 13, letters and digits their capital ASCII code); 0 for other keys.
qint16 keyDownCode(int qtKey);

// The half-width byte of a katakana character, half-width or full-width;
// 0 when it has none (voiced forms such as ガ, and every other character).
quint8 kanaByte(char32_t character);

// The byte the JIS kana layout types at a physical key (evdev code), with or
// without Shift; 0 for keys that carry no kana.
quint8 kanaAtKeyPosition(int evdevCode, bool shift);
