#include "platform/freshinput.h"

#include "platform/inputhold.h"
#include "platform/playerinput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

// One key whatever the layout and modifiers make of it; events made up by
// the program itself carry no scan code, only the key.
quint32 keyIdentity(const QKeyEvent &key)
{
    return key.nativeScanCode() != 0 ? key.nativeScanCode() : 0x80000000u | quint32(key.key());
}

}  // namespace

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
    if (m_shownAtMs < 0) {
        const QWindow *window = m_box.windowHandle();
        const qint64 now = m_since.elapsed();
        if (window && window->isExposed())
            m_shownAtMs = now;
        else if (now >= kLongestUnshown.count())
            m_shownAtMs = kLongestUnshown.count();
    }
    return m_shownAtMs >= 0;
}

bool FreshInputOnly::keyIsTheBoxs(const QKeyEvent &key)
{
    const quint32 identity = keyIdentity(key);
    // The X server repeats a held key as a release and a press with the same
    // time; Qt marks them as repeats only when it sees both at once.
    const bool repeats = key.isAutoRepeat()
        || (identity == m_droppedReleaseKey && key.timestamp() == m_droppedReleaseTime);
    switch (key.type()) {
    case QEvent::ShortcutOverride:
        return !repeats || m_down.contains(identity);
    case QEvent::KeyPress:
        if (repeats)
            return m_down.contains(identity);
        m_down.insert(identity);
        return true;
    case QEvent::KeyRelease:
        // Only the last release ends a repeating key. Qt's buttons act on a
        // release only after their own press, which the box never had for a
        // key that went down before it; the release is dropped all the same.
        if (key.isAutoRepeat() ? m_down.contains(identity) : m_down.remove(identity))
            return true;
        m_droppedReleaseKey = identity;
        m_droppedReleaseTime = key.timestamp();
        return false;
    default:
        return true;
    }
}

bool FreshInputOnly::eventFilter(QObject *receiver, QEvent *event)
{
    // The window system reports the box shown in the same stream as the
    // keys: what it reported before, the player typed before. The check runs
    // on every event, so that the moment the box appeared is the moment its
    // exposure came, not the moment of the next key.
    const bool shown = boxShown();
    const bool shortcutQuestion = event->type() == QEvent::ShortcutOverride;
    if (!shortcutQuestion && !isPlayerInput(receiver, event))
        return false;
    if (!shown || m_since.elapsed() < m_shownAtMs + kUnseen.count())
        return shortcutQuestion ? answeredShortcutQuestion(event) : true;
    const bool isKey = shortcutQuestion || event->type() == QEvent::KeyPress
        || event->type() == QEvent::KeyRelease;
    if (!isKey || keyIsTheBoxs(*static_cast<QKeyEvent *>(event)))
        return false;
    return shortcutQuestion ? answeredShortcutQuestion(event) : true;
}
