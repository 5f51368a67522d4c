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

GameBus::GameBus(GameEvents &events, QObject *parent) : QObject(parent)
{
    connect(&events, &GameEvents::courseSetUp, this, [this](int course, int level) {
        m_course = course;
        m_level = level;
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

bool GameBus::publish(QWidget &window)
{
    if (!sessionBusConfigured())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    m_window = &window;
    // The object is there before the name is taken: a program that sees the
    // name appear calls the game at once, and the bus thread answers it
    // before this thread has run another line. A second game on the same
    // desktop stays off the bus: the coach follows the one that has the name.
    if (!bus.registerObject(kPath, this,
                            QDBusConnection::ExportScriptableSignals
                                | QDBusConnection::ExportScriptableSlots))
        return false;
    if (!bus.registerService(kService)) {
        bus.unregisterObject(kPath);
        return false;
    }
    return true;
}

qulonglong GameBus::timestamp()
{
    using namespace std::chrono;
    // steady_clock is CLOCK_MONOTONIC on Linux: the same clock in every process.
    return qulonglong(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

QRect GameBus::WindowGeometry() const
{
    return m_window ? m_window->frameGeometry() : QRect();
}

int GameBus::CurrentCourse(int &level) const
{
    level = m_level;
    return m_course;
}
