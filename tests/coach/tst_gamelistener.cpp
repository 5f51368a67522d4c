// The coach joining a game on a private session bus: a stand-in for the game
// answers for its course and level as the game does (org.kestrava.Game1),
// and the coach asks whenever the game appears, already running when the
// coach starts or back after a restart, and shows that course.

#include "coach/coachwindow.h"
#include "coach/gamelistener.h"
#include "coach/history.h"
#include "coach/keyboardview.h"
#include "course/courses.h"
#include "support/privatebus.h"

#include <QDBusConnection>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.kestrava.Kestrava");
const QString kPath = QStringLiteral("/org/kestrava/Game");

}  // namespace

// The game as far as the coach asks it: its course and level, and how often
// it was asked.
class StandInGame : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kestrava.Game1")

public:
    int course = COURSE_A;
    int level = 1;
    int asked = 0;

public slots:
    Q_SCRIPTABLE int CurrentCourse(int &levelNow)
    {
        ++asked;
        levelNow = level;
        return course;
    }
};

class GameListenerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coachShowsTheCourseOfTheGameItJoins();
    void gameThatDoesNotAnswerLeavesTheCoachAsItWas();

private:
    // The game goes on the bus as the game does: its object, then its name.
    bool publish(StandInGame &game);
    void withdraw();
    std::unique_ptr<CoachWindow> coachFor(GameListener &listener);

    PrivateSessionBus m_bus;
    QString m_address;
    QTemporaryDir m_dir;
};

void GameListenerTest::initTestCase()
{
    m_address = m_bus.start();
    QVERIFY2(!m_address.isEmpty(), "dbus-daemon did not start");
}

bool GameListenerTest::publish(StandInGame &game)
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("game"));
    return bus.registerObject(kPath, &game, QDBusConnection::ExportScriptableSlots) && bus.registerService(kService);
}

void GameListenerTest::withdraw()
{
    QDBusConnection bus(QStringLiteral("game"));
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
}

std::unique_ptr<CoachWindow> GameListenerTest::coachFor(GameListener &listener)
{
    auto coach = std::make_unique<CoachWindow>(
        listener, std::make_unique<History>(m_dir.filePath(QStringLiteral("coach.sqlite"))), Board::Jis);
    coach->show();
    return coach;
}

void GameListenerTest::coachShowsTheCourseOfTheGameItJoins()
{
    // The game was set to the katakana course before the coach came.
    StandInGame game;
    game.course = COURSE_K;
    game.level = 3;
    QVERIFY(publish(game));
    GameListener listener(QDBusConnection::connectToBus(m_address, QStringLiteral("coach")));
    const std::unique_ptr<CoachWindow> coach = coachFor(listener);
    auto *course = coach->findChild<QLabel *>(QStringLiteral("course"));
    QTRY_COMPARE(course->text(), QStringLiteral("カタカナ 上級"));
    QCOMPARE(coach->guide()->course(), COURSE_K);
    QCOMPARE(game.asked, 1);

    // The game restarts in another course: the coach asks again.
    withdraw();
    game.course = COURSE_T;
    game.level = 2;
    QVERIFY(publish(game));
    QTRY_COMPARE(course->text(), QStringLiteral("テンキー 中級"));
    QCOMPARE(coach->guide()->course(), COURSE_T);
    QCOMPARE(game.asked, 2);
    withdraw();
    QDBusConnection::disconnectFromBus(QStringLiteral("coach"));
}

void GameListenerTest::gameThatDoesNotAnswerLeavesTheCoachAsItWas()
{
    // Only the name, no object: the question comes back as an error; and a
    // game that tells a course there is not is not believed either.
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("game"));
    QVERIFY(bus.registerService(kService));
    GameListener listener(QDBusConnection::connectToBus(m_address, QStringLiteral("coach")));
    QSignalSpy told(&listener, &GameListener::courseTold);
    const std::unique_ptr<CoachWindow> coach = coachFor(listener);
    QTest::qWait(300);
    withdraw();
    StandInGame game;
    game.course = 7;
    QVERIFY(publish(game));
    QTRY_COMPARE(game.asked, 1);
    QTest::qWait(100);
    QCOMPARE(told.count(), 0);
    QCOMPARE(coach->findChild<QLabel *>(QStringLiteral("course"))->text(), QStringLiteral("アルファベット 初級"));
    withdraw();
    QDBusConnection::disconnectFromBus(QStringLiteral("coach"));
}

QTEST_MAIN(GameListenerTest)
#include "tst_gamelistener.moc"
