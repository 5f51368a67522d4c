#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// Types one key the way the platform delivers it: to the window, which hands
// it to its focused control. The window must be shown.
inline void typeKey(QWidget *window, Qt::Key key, const QString &text,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Press, window->windowHandle(), key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, window->windowHandle(), key, text, modifiers);
}

// Types the characters of a text, one key each (letters, digits, kana).
inline void typeText(QWidget *window, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const Qt::Key key = upper.unicode() < 0x80 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        typeKey(window, key, QString(c));
    }
}
