#include "app/gamebus.h"

#include "app/gamebusinterface.h"

#include <QDBusConnection>
#include <QEvent>
#include <QFileInfo>
#include <QWidget>

#include <chrono>

namespace {

const QString kService = QStringLiteral("org.kestrava.Kestrava");
const QString kPath = QStringLiteral("/org/kestrava/Game");

// Whether a session bus can be there at all. Without an address and without
// the per-user socket, asking for the session bus could make the bus library
// start a bus of its own for the display; a game without a bus must stay one.
bool sessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace

GameBus::GameBus(GameEvents &events, QObject *parent) : QObject(parent)
{
    // Each event is stamped on the window's thread as the game does the
    // thing; the signal leaves from the answering thread, where QtDBus
    // relays the object's signals: one queue, so in the order of the game.
    const auto on = [this, &events](auto signal, auto send) {
        connect(&events, signal, this, send, Qt::DirectConnection);
    };
    on(&GameEvents::courseSetUp, [this](int course, int level) {
        m_course = course;
        m_level = level;
        if (m_interface)
            m_interface->setCourse(course, level);
        relay([=, t = timestamp()](GameBusInterface *bus) { emit bus->CourseSetUp(t, course, level); });
    });
    on(&GameEvents::gameStarted, [this](int course, int level, int interval) {
        relay([=, t = timestamp()](GameBusInterface *bus) { emit bus->GameStarted(t, course, level, interval); });
    });
    on(&GameEvents::characterFell, [this](int byte, int column) {
        relay([=, t = timestamp()](GameBusInterface *bus) { emit bus->CharacterFell(t, uchar(byte), column); });
    });
    on(&GameEvents::keyJudged, [this](int code, int falling, KeyVerdict verdict) {
        const QString name = QString::fromLatin1(verdictName(verdict));
        relay([=, t = timestamp()](GameBusInterface *bus) { emit bus->KeyJudged(t, code, uchar(falling), name); });
    });
    on(&GameEvents::characterLanded, [this](int tick) {
        relay([=, t = timestamp()](GameBusInterface *bus) { emit bus->CharacterLanded(t, tick); });
    });
    on(&GameEvents::gameEnded, [this](int score, int misses, GameEnd end) {
        const QString name = QString::fromLatin1(gameEndName(end));
        relay([=, t = timestamp()](GameBusInterface *bus) { emit bus->GameEnded(t, score, misses, name); });
    });
    on(&GameEvents::rankingEntryMade, [this](const QString &file, int rank) {
        relay([=, t = timestamp()](GameBusInterface *bus) { emit bus->RankingEntryMade(t, file, rank); });
    });
}

void GameBus::relay(const std::function<void(GameBusInterface *)> &emitSignal)
{
    GameBusInterface *bus = m_interface.get();
    if (bus)
        QMetaObject::invokeMethod(bus, [bus, emitSignal] { emitSignal(bus); }, Qt::QueuedConnection);
}

GameBus::~GameBus()
{
    stopAnswering();
}

bool GameBus::publish(QWidget &window)
{
    if (m_interface || !sessionBusConfigured())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    m_window = &window;
    m_interface = std::make_unique<GameBusInterface>();
    m_interface->setCourse(m_course, m_level);
    m_interface->setWindowGeometry(window.frameGeometry());
    window.installEventFilter(this);
    // The object is there before the name is taken: a program that sees the
    // name appear calls the game at once, and the answering thread answers
    // it. It is registered here, where QtDBus gives it the helper that
    // relays its signals, and then goes to its thread with that helper. A
    // second game on the same desktop stays off the bus: the coach follows
    // the one that has the name.
    if (!bus.registerObject(kPath, m_interface.get(),
                            QDBusConnection::ExportScriptableSignals
                                | QDBusConnection::ExportScriptableSlots)) {
        m_interface.reset();
        return false;
    }
    m_answers.setObjectName(QStringLiteral("bus answers"));
    m_answers.start();
    m_interface->moveToThread(&m_answers);
    if (!bus.registerService(kService)) {
        stopAnswering();
        return false;
    }
    return true;
}

void GameBus::stopAnswering()
{
    if (!m_interface)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    // Off the bus before the object goes: no call can reach it half gone.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.objectRegisteredAt(kPath) == m_interface.get())
        bus.unregisterObject(kPath);
    // Gone on its own thread, where the bus's helper may see it go.
    m_interface.release()->deleteLater();
    m_answers.quit();
    m_answers.wait();
}

bool GameBus::eventFilter(QObject *watched, QEvent *event)
{
    // What the answering thread tells of the window is kept as the window moves.
    if (m_interface && watched == m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowStateChange:
            m_interface->setWindowGeometry(m_window->frameGeometry());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

qulonglong GameBus::timestamp()
{
    using namespace std::chrono;
    // steady_clock is CLOCK_MONOTONIC on Linux: the same clock in every process.
    return qulonglong(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}
