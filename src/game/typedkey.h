#pragma once

#include "game/keymapping.h"

#include <QKeyEvent>

// A key event as the judging reads it: what it typed, where the key sits and
// what held it. The game's key preview and the coach's kana lessons read keys
// alike through this.
inline TypedKey typedKeyOf(const QKeyEvent &event)
{
    TypedKey key;
    key.text = event.text();
    key.scanCode = event.nativeScanCode();
    key.key = event.key();
    key.shift = event.modifiers() & Qt::ShiftModifier;
    key.keypad = event.modifiers() & Qt::KeypadModifier;
    return key;
}
