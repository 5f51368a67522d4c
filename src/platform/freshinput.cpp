#include "platform/freshinput.h"

#include "platform/inputhold.h"
#include "platform/playerinput.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace {
constexpr qint64 kLongestUnshownMs = 1000;
}

FreshInputOnly::FreshInputOnly(QWidget &box) : m_box(box)
{
    InputHold::discardHeld();
    m_since.start();
    // Installed last, asked first: ahead of the waits' own holding.
    QCoreApplication::instance()->installEventFilter(this);
}

FreshInputOnly::~FreshInputOnly()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FreshInputOnly::boxShown()
{
    if (!m_shown) {
        const QWindow *window = m_box.windowHandle();
        m_shown = (window && window->isExposed()) || m_since.elapsed() >= kLongestUnshownMs;
    }
    return m_shown;
}

bool FreshInputOnly::eventFilter(QObject *receiver, QEvent *event)
{
    // The window system reports the box shown in the same stream as the
    // keys: what it reported before, the player typed before.
    if (boxShown())
        return false;
    return answeredShortcutQuestion(event) || isPlayerInput(receiver, event);
}
