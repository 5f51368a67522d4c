#include "app/gamebus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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

GameBus::GameBus(GameEvents &events, QWidget &window) : QObject(&window), m_window(window)
{
    connect(&events, &GameEvents::courseSetUp, this, [this](int course, int level) {
        emit CourseSetUp(timestamp(), course, level);
    });
    connect(&events, &GameEvents::gameStarted, this, [this](int course, int level, int interval) {
        emit GameStarted(timestamp(), course, level, interval);
    });
    connect(&events, &GameEvents::characterFell, this, [this](int byte, int column) {
        emit CharacterFell(timestamp(), uchar(byte), column);
    });
    connect(&events, &GameEvents::keyJudged, this, [this](int code, int falling, KeyVerdict verdict) {
        emit KeyJudged(timestamp(), code, uchar(falling), QString::fromLatin1(verdictName(verdict)));
    });
    connect(&events, &GameEvents::characterLanded, this,
            [this](int tick) { emit CharacterLanded(timestamp(), tick); });
    connect(&events, &GameEvents::gameEnded, this, [this](int score, int misses, GameEnd end) {
        emit GameEnded(timestamp(), score, misses, QString::fromLatin1(gameEndName(end)));
    });
    connect(&events, &GameEvents::rankingEntryMade, this, [this](const QString &file, int rank) {
        emit RankingEntryMade(timestamp(), file, rank);
    });
}

GameBus *GameBus::publish(GameEvents &events, QWidget &window)
{
    if (!sessionBusConfigured())
        return nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    // The object is there before the name is taken: a program that sees the
    // name appear calls the game at once, and the bus thread answers it
    // before this thread has run another line. A second game on the same desktop stays off
    // the bus: the coach follows the one that has the name.
    auto *adaptor = new GameBus(events, window);
    if (!bus.registerObject(kPath, adaptor,
                            QDBusConnection::ExportScriptableSignals
                                | QDBusConnection::ExportScriptableSlots)) {
        delete adaptor;
        return nullptr;
    }
    if (!bus.registerService(kService)) {
        bus.unregisterObject(kPath);
        delete adaptor;
        return nullptr;
    }
    return adaptor;
}

qulonglong GameBus::timestamp()
{
    using namespace std::chrono;
    // steady_clock is CLOCK_MONOTONIC on Linux: the same clock in every process.
    return qulonglong(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

QRect GameBus::WindowGeometry() const
{
    return m_window.frameGeometry();
}
