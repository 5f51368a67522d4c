/*
 * Sorts events for the filters that hold or drop the player's input. The shortcut question is
 * answered separately, because isPlayerInput is false for it.
 */
#include "platform/playerinput.h"

#include <QEvent>
#include <QObject>

bool isPlayerInput(const QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        // Qt passes a window's input on to the widgets inside it; counting only the window's event
        // avoids taking one key twice.
        return event->spontaneous() && receiver->isWindowType();
    default:
        return false;
    }
}

bool answeredShortcutQuestion(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    event->accept();
    return true;
}
