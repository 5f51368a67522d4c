#include "platform/inputhold.h"

#include "platform/playerinput.h"
#include "platform/releasememory.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <memory>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcInput, "kestrava.input", QtWarningMsg)

// The player's input held by every hold of the program, in the order it came.
// One queue for all holds: a key typed during the falling character's wait
// and one typed during the hit sound that follows are judged in the order
// they were typed.
class HeldInput : public QObject, public QAbstractNativeEventFilter
{
public:
    using QObject::QObject;

    static HeldInput &instance()
    {
        // A child of the application: it goes with it, and a test's second
        // application gets a new one.
        static QPointer<HeldInput> held;
        if (!held) {
            held = new HeldInput(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(held);
            // Taken off the event dispatcher again by its own destructor.
            QCoreApplication::instance()->installNativeEventFilter(held);
        }
        return *held;
    }

    void beginHold()
    {
        // A wait that finds nothing held starts a share of its own.
        if (m_holds++ == 0 && m_events.empty())
            m_keysFromX = 0;
    }

    void endHold()
    {
        --m_holds;
        if (m_holds > 0 || m_events.empty() || m_deliveryPosted)
            return;
        m_deliveryPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_deliveryPosted = false;
                deliver();
            },
            Qt::QueuedConnection);
    }

    void deliver()
    {
        // Never inside a wait (that one's end delivers), and never twice at
        // once: the outer delivery takes what queued meanwhile.
        if (m_holds > 0 || m_delivering)
            return;
        if (m_dropped > 0) {
            qCWarning(lcInput, "%lld input events came during a wait beyond the %d it holds: dropped",
                      m_dropped, int(InputHold::kMostHeld));
            m_dropped = 0;
            // The window system's own queues took the flood in before it
            // was dropped; the allocator would keep their pages for good.
            const ReleaseFreedMemory release;
        }
        while (!m_events.empty() && m_holds == 0) {
            Held next = std::move(m_events.front());
            m_events.pop_front();
            // A key handed on may start a wait, and a close request that came
            // meanwhile closes the window during it: what was typed for a
            // window that has gone is nobody's.
            if (!stillOpen(next.receiver))
                continue;
            m_delivering = next.event.get();
            QCoreApplication::sendEvent(next.receiver, next.event.get());
            m_delivering = nullptr;
        }
        if (m_events.empty())
            m_keysFromX = 0;
    }

    void discard()
    {
        m_events.clear();
        m_dropped = 0;
        m_keysFromX = 0;
    }

    // Keys from the X server beyond what a hold takes are dropped as they
    // come, before Qt makes events of them: Qt turns all the keys waiting on
    // the connection into events at once, and a flood would be in memory
    // twice over before the first of it reached the hold. Every X event
    // begins with its type, and 2 and 3 are a key going down and up, on
    // every server.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (!holding() || type != "xcb_generic_event_t")
            return false;
        const int xEventType = *static_cast<const unsigned char *>(message) & 0x7f;
        if (xEventType != 2 && xEventType != 3)
            return false;
        if (m_keysFromX < InputHold::kMostHeld) {
            ++m_keysFromX;
            return false;
        }
        ++m_dropped;
        return true;
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event == m_delivering || !holding())
            return false;
        if (answeredShortcutQuestion(event))
            return true;
        if (!isPlayerInput(receiver, event))
            return false;
        hold(receiver, event);
        return true;
    }

private:
    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    void hold(QObject *receiver, QEvent *event)
    {
        // Only where the pointer ended up matters of a run of moves: the
        // mouse moved during a wait takes one place, not one per motion.
        if (event->type() == QEvent::MouseMove && !m_events.empty()
            && m_events.back().event->type() == QEvent::MouseMove
            && m_events.back().receiver == receiver) {
            m_events.back().event.reset(event->clone());
            return;
        }
        if (full()) {
            ++m_dropped;
            return;
        }
        m_events.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    }

    bool full() const { return m_events.size() >= std::size_t(InputHold::kMostHeld); }

    static bool stillOpen(const QPointer<QObject> &receiver)
    {
        if (!receiver)
            return false;
        const auto *window = qobject_cast<const QWindow *>(receiver.data());
        return !window || window->isVisible();
    }

    // Input is held during a wait, and also after it until what was held
    // has been delivered, so that nothing typed later overtakes it.
    bool holding() const { return m_holds > 0 || (!m_delivering && !m_events.empty()); }

    int m_holds = 0;
    bool m_deliveryPosted = false;
    QEvent *m_delivering = nullptr;
    std::deque<Held> m_events;
    long long m_dropped = 0;  // beyond kMostHeld since the last delivery
    int m_keysFromX = 0;      // let in since the held input was last delivered
};

}  // namespace

struct InputHold::Waiting
{
    Waiting()
    {
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    }
    QEventLoop loop;
    QTimer limit;
};

InputHold::InputHold() = default;
InputHold::~InputHold() = default;

void InputHold::arm()
{
    m_released = false;
}

bool InputHold::hold(std::chrono::nanoseconds bound)
{
    if (m_released)
        return true;
    if (bound <= std::chrono::nanoseconds::zero())
        return false;
    bound = std::min<std::chrono::nanoseconds>(bound, kLongest);

    HeldInput &held = HeldInput::instance();
    // A hold started from inside this one (nothing does so today) gets a
    // loop and a timer of its own.
    std::unique_ptr<Waiting> own;
    if (m_inHold)
        own = std::make_unique<Waiting>();
    else if (!m_waiting)
        m_waiting = std::make_unique<Waiting>();
    Waiting &waiting = own ? *own : *m_waiting;
    // QTimer counts whole milliseconds; round to the nearest one.
    waiting.limit.start(std::chrono::duration_cast<std::chrono::milliseconds>(
        bound + std::chrono::microseconds(500)));
    QEventLoop *outer = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_released) {
            waiting.limit.stop();
            return true;
        }
        outer = m_loop;
        m_loop = &waiting.loop;
        ++m_holdNumber;
    }
    const bool wasInHold = std::exchange(m_inHold, true);
    held.beginHold();
    // A close request is not held: it ends the application's event loops,
    // this one too, and the program ends as it would between waits.
    waiting.loop.exec();
    held.endHold();
    m_inHold = wasInHold;
    // Released early, the timer is still running: it must not end the next hold.
    waiting.limit.stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = outer;
        ++m_holdNumber;
    }
    return m_released;
}

void InputHold::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    if (!m_loop)
        return;
    // The loop outlives this hold: a release that comes as the hold ends
    // must not end the next one.
    QEventLoop *loop = m_loop;
    const unsigned holdNumber = m_holdNumber;
    QMetaObject::invokeMethod(
        loop,
        [this, loop, holdNumber] {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_holdNumber == holdNumber)
                loop->quit();
        },
        Qt::QueuedConnection);
}

void InputHold::deliverHeld()
{
    HeldInput::instance().deliver();
}

void InputHold::discardHeld()
{
    HeldInput::instance().discard();
}
