#pragma once

class QEvent;
class QObject;

// What the player types or clicks, as it reaches the program: keys, mouse,
// wheel, touch and tablet events from the window system on their way to a
// window, and text an input method commits. What the program sends itself,
// and everything else (painting, timers, a close request), is not.
bool isPlayerInput(const QObject *receiver, const QEvent *event);

// Qt asks the focused control whether a key is a shortcut before it delivers
// the key. For a key that is held or dropped, answer "not a shortcut": the key
// has not arrived yet, and a held one is asked again when it is delivered.
// True when `event` was that question.
bool answeredShortcutQuestion(QEvent *event);
