/*
 * Subscribes to the game's D-Bus signals and re-emits them as Qt signals of this object. The
 * constructor makes the subscriptions, watches for the game's name on the bus, and asks for the
 * current course at once if the game is already there. That question is asynchronous and its
 * answer arrives as courseTold, while gameWindow blocks until it has a reply or gives up. Without
 * a bus connection nothing is subscribed and gameRunning answers false.
 */
#include "coach/gamelistener.h"

#include "coach/coachlog.h"
#include "course/courses.h"
#include "course/levels.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>

namespace {

const QString kService = QStringLiteral("org.kestrava.Kestrava");
const QString kPath = QStringLiteral("/org/kestrava/Game");
const QString kInterface = QStringLiteral("org.kestrava.Game1");

}  // namespace

GameListener::GameListener(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    const auto listen = [this](const char *name, const char *slot) {
        // D-Bus delivers a signal to a slot by its argument types, so each signature listed below
        // must agree with what the game sends: a byte arrives as uchar, a 64-bit timestamp as
        // qulonglong.
        m_bus.connect(kService, kPath, kInterface, QString::fromLatin1(name), this, slot);
    };
    listen("CourseSetUp", SLOT(onCourseSetUp(qulonglong,int,int)));
    listen("GameStarted", SLOT(onGameStarted(qulonglong,int,int,int)));
    listen("CharacterFell", SLOT(onCharacterFell(qulonglong,uchar,int)));
    listen("KeyJudged", SLOT(onKeyJudged(qulonglong,int,uchar,QString)));
    listen("CharacterLanded", SLOT(onCharacterLanded(qulonglong,int)));
    listen("GameEnded", SLOT(onGameEnded(qulonglong,int,int,QString)));
    auto *watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    // Slots run in the order they were connected, so gameAppeared goes out before the course is
    // asked for, and courseTold can only follow it.
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &GameListener::gameAppeared);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &GameListener::askCourse);
    // A game already there changed its course before the coach was listening.
    if (gameRunning())
        askCourse();
}

void GameListener::askCourse()
{
    // Without blocking: the answer comes after any set-up the game sent
    // before it, and before any it sends after.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CurrentCourse"));
    // The call gives up after 2000 ms and then finishes with an error. The watcher is a child of
    // this object, so an answer still awaited goes away with the listener.
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answered) {
        // The watcher is still sending its own signal here, so it is deleted later from the event
        // loop and not on the spot.
        answered->deleteLater();
        const QDBusPendingReply<int, int> reply = *answered;
        if (reply.isError()) {
            qCDebug(lcCoach, "the game did not tell its course: %s", qPrintable(reply.error().message()));
            return;
        }
        const int course = reply.argumentAt<0>();
        const int level = reply.argumentAt<1>();
        // Both lookups must know their number before anything is emitted; a pair with one unknown
        // half is logged and dropped.
        if (!courseInfo(qint16(course)) || !levelInfo(qint16(level))) {
            qCDebug(lcCoach, "the game told course %d level %d: ignored", course, level);
            return;
        }
        emit courseTold(course, level);
    });
}

bool GameListener::gameRunning() const
{
    // The connection is tested first, because the bus interface is there to be asked only while
    // the bus is connected.
    return m_bus.isConnected() && m_bus.interface()->isServiceRegistered(kService);
}

std::optional<QRect> GameListener::gameWindow() const
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("WindowGeometry"));
    // This holds up the calling thread for up to 2000 ms. A timeout, an error or a reply that is
    // not a rectangle makes the reply invalid and gives no value.
    const QDBusReply<QRect> reply = m_bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid())
        return std::nullopt;
    return reply.value();
}

void GameListener::onCourseSetUp(qulonglong timestamp, int course, int level)
{
    emit courseSetUp(timestamp, course, level);
}

void GameListener::onGameStarted(qulonglong timestamp, int course, int level, int interval)
{
    emit gameStarted(timestamp, course, level, interval);
}

// The byte comes as uchar to match the D-Bus type and is widened to int in the emitted signal;
// onKeyJudged does the same with its falling byte.
void GameListener::onCharacterFell(qulonglong timestamp, uchar character, int column)
{
    emit characterFell(timestamp, character, column);
}

void GameListener::onKeyJudged(qulonglong timestamp, int code, uchar falling, const QString &verdict)
{
    emit keyJudged(timestamp, code, falling, verdict);
}

void GameListener::onCharacterLanded(qulonglong timestamp, int tick)
{
    emit characterLanded(timestamp, tick);
}

void GameListener::onGameEnded(qulonglong timestamp, int score, int misses, const QString &end)
{
    emit gameEnded(timestamp, score, misses, end);
}
