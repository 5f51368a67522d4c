// The game's events as its subscribers receive them, wired as the game wires
// them: the game log keeps the lines the end-to-end tests read, and on a
// private session bus every event of a scripted game arrives, in order and
// with its values, at a listener on a connection of its own.

#include "app/controls/clicklabel.h"
#include "app/frmmain.h"
#include "app/globals.h"
#include "app/gamebus.h"
#include "app/gamewiring.h"
#include "course/courses.h"
#include "game/gamelog.h"
#include "highscore/highscoretable.h"
#include "support/keys.h"
#include "support/privatebus.h"
#include "support/windowfixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QAction>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QXmlStreamReader>

#include <atomic>
#include <memory>

#include <dlfcn.h>

namespace {

const QString kService = QStringLiteral("org.kestrava.Kestrava");
const QString kPath = QStringLiteral("/org/kestrava/Game");
const QString kInterface = QStringLiteral("org.kestrava.Game1");

// The uniform draw that picks the character of index i (1-based) out of count.
double drawFor(int index, int count)
{
    return (index - 0.5) / count;
}

// Writes a ranking whose ten games scored nothing, so any hit enters it.
bool writeEmptyRanking(const QString &path)
{
    HighScoreTable table = defaultHighScoreTable("course", "level");
    for (HighScoreEntry &entry : table.entries)
        entry.score = "0";
    return writeHighScoreFile(path, table).isEmpty();
}

// The members of org.kestrava.Game1 in an introspection text, one line each:
// kind, name and the arguments' names and types.
QStringList membersOf(const QString &xml)
{
    QStringList members;
    QXmlStreamReader reader(xml);
    bool inInterface = false;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty())
            members << current;
        current.clear();
    };
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("interface"))
            inInterface = reader.attributes().value(QLatin1String("name")) == kInterface;
        if (!inInterface)
            continue;
        if (reader.isStartElement() && (reader.name() == QLatin1String("signal") || reader.name() == QLatin1String("method"))) {
            flush();
            current = reader.name().toString() + QLatin1Char(' ') + reader.attributes().value(QLatin1String("name")).toString();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("arg")) {
            current += QLatin1Char(' ') + reader.attributes().value(QLatin1String("type")).toString();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("interface")) {
            flush();
            inInterface = false;
        }
    }
    members.sort();
    return members;
}

QStringList gameLog;

// Whether the game's object was on its connection at the moment the game
// asked the bus for its name; armed by the test that checks the order.
std::atomic<bool> watchNameRequest{false};
std::atomic<int> nameRequests{0};
std::atomic<int> nameRequestsBeforeObject{0};

void noteNameRequest()
{
    ++nameRequests;
    if (!QDBusConnection::sessionBus().objectRegisteredAt(kPath))
        ++nameRequestsBeforeObject;
}

}  // namespace

// Every message QtDBus sends with a reply passes here on its way to libdbus
// (this definition in the test program stands in for the library's). A
// program sees the game's name the moment the bus has the game's request
// for it; what the game has not registered by the time the request leaves,
// an eager caller may miss. Checking there, on the bus thread that sends
// it, gives the same answer on every run, however the threads are scheduled.
extern "C" {
struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;

unsigned int dbus_connection_send_with_reply(DBusConnection *connection, DBusMessage *message,
                                             DBusPendingCall **pending, int timeout)
{
    using Send = unsigned int (*)(DBusConnection *, DBusMessage *, DBusPendingCall **, int);
    using Member = const char *(*)(DBusMessage *);
    static const auto send = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "dbus_connection_send_with_reply"));
    static const auto member = reinterpret_cast<Member>(dlsym(RTLD_NEXT, "dbus_message_get_member"));
    if (watchNameRequest && qstrcmp(member(message), "RequestName") == 0)
        noteNameRequest();
    return send(connection, message, pending, timeout);
}
}

namespace {

void recordGameLog(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "kestrava.game") == 0)
        gameLog << text;
}

}  // namespace

// Every signal of the game's interface, as one line: its name, then its
// arguments after the time stamp; the stamps are kept apart.
class BusListener : public QObject
{
    Q_OBJECT

public:
    explicit BusListener(const QDBusConnection &bus) : m_bus(bus)
    {
        for (const char *name : {"CourseSetUp", "GameStarted", "CharacterFell", "KeyJudged", "CharacterLanded",
                                 "GameEnded", "RankingEntryMade"})
            m_bus.connect(kService, kPath, kInterface, QString::fromLatin1(name), this,
                          SLOT(received(QDBusMessage)));
    }

    QStringList events;
    QList<qulonglong> stamps;

private slots:
    void received(const QDBusMessage &message)
    {
        QStringList parts{message.member()};
        const QList<QVariant> arguments = message.arguments();
        stamps << arguments.value(0).toULongLong();
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            // A byte reads as its number, not as a character.
            const QVariant &argument = arguments[i];
            parts << (argument.typeId() == QMetaType::UChar ? QString::number(argument.toUInt())
                                                            : argument.toString());
        }
        events << parts.join(QLatin1Char(' '));
    }

private:
    QDBusConnection m_bus;
};

// On a thread and a connection of its own, as another program would: the
// moment the game's name appears on the bus, asks the game where its window is.
class EagerAsker : public QObject
{
    Q_OBJECT

public:
    explicit EagerAsker(const QString &address) : m_address(address) {}

    std::atomic<int> asked{0};
    std::atomic<int> answered{0};

public slots:
    void watch()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("asker"));
        auto *watcher = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this, bus] {
            const QDBusMessage reply = bus.call(
                QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("WindowGeometry")));
            answered += reply.type() == QDBusMessage::ReplyMessage;
            ++asked;
        });
    }

private:
    QString m_address;
};

class GameWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void withoutABusTheGameStaysOffIt();
    void secondGameStaysOffTheBus();
    void gameAnswersAsSoonAsItsNameIsSeen();
    void gameTellsItsCourseAndLevelWhenAsked();
    void floodIsAnsweredWhileTheWindowIsBusy();
    void documentedInterfaceIsTheOneOnTheBus();
    void landedGameArrivesInOrderWithItsValues();
    void tenthMissEndsTheGameOnTheBus();
    void soundLinesKeepTheirWording();

private:
    // Wires the game's subscribers and waits until it is on the bus.
    void wireGame();
    void startGame();
    void fallWithoutKeys();

    PrivateSessionBus m_bus;
    QString m_address;
    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<BusListener> m_listener;
    frmMain *w = nullptr;
};

void GameWiringTest::initTestCase()
{
    m_address = m_bus.start();
    QVERIFY2(!m_address.isEmpty(), "dbus-daemon did not start");
    // Only this test's bus: the game finds it as its session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    QLoggingCategory::setFilterRules(QStringLiteral("kestrava.game.debug=true"));
    qInstallMessageHandler(recordGameLog);
}

void GameWiringTest::cleanupTestCase()
{
    qInstallMessageHandler(nullptr);
}

void GameWiringTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
}

void GameWiringTest::cleanup()
{
    m_listener.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
    // The next game takes the name afresh.
    QDBusConnection::sessionBus().unregisterObject(kPath);
    QDBusConnection::sessionBus().unregisterService(kService);
    w = nullptr;
    m_fixture.reset();
    soundOn = false;
}

void GameWiringTest::wireGame()
{
    const QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("listener"));
    QVERIFY(bus.isConnected());
    m_listener = std::make_unique<BusListener>(bus);
    w->show();
    wireGameEvents(w->events);
    publishGameEventsAfterFirstFrame(w->events, *w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The game goes on the bus once its first frame is up.
    QTRY_VERIFY(bus.interface()->isServiceRegistered(kService));
    gameLog.clear();
}

void GameWiringTest::startGame()
{
    w->cmdStart->click();
    QVERIFY(w->gameRunning);
}

void GameWiringTest::fallWithoutKeys()
{
    for (int guard = 0; w->gameRunning && guard < 100; ++guard)
        w->Timer1_Timer();
}

void GameWiringTest::withoutABusTheGameStaysOffIt()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", m_fixture->dir.path().toUtf8());  // no bus socket there
    GameBus adaptor(w->events);
    const bool published = adaptor.publish(*w);
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
    QVERIFY(!published);
}

void GameWiringTest::secondGameStaysOffTheBus()
{
    // Another Kestrava has the name already: this one plays off the bus.
    QDBusConnection other = QDBusConnection::connectToBus(m_address, QStringLiteral("listener"));
    QVERIFY(other.registerService(kService));
    GameBus adaptor(w->events);
    QVERIFY(!adaptor.publish(*w));
    QVERIFY(!QDBusConnection::sessionBus().objectRegisteredAt(kPath));
    QVERIFY(other.unregisterService(kService));
}

void GameWiringTest::gameAnswersAsSoonAsItsNameIsSeen()
{
    // The coach places itself the moment the name appears: the game must be
    // answering by then, however the two programs' threads are scheduled.
    // The order is checked where the request for the name leaves the game;
    // a real caller on a thread of its own, asking at once, shows the
    // answers it gets.
    QThread thread;
    EagerAsker asker(m_address);
    asker.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(&asker, &EagerAsker::watch, Qt::BlockingQueuedConnection);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    constexpr int kTimes = 10;
    nameRequests = 0;
    nameRequestsBeforeObject = 0;
    for (int i = 1; i <= kTimes; ++i) {
        auto adaptor = std::make_unique<GameBus>(w->events);
        watchNameRequest = true;
        const bool published = adaptor->publish(*w);
        watchNameRequest = false;
        QVERIFY(published);
        QTRY_COMPARE(asker.asked.load(), i);
        QDBusConnection::sessionBus().unregisterService(kService);
        QDBusConnection::sessionBus().unregisterObject(kPath);
    }
    thread.quit();
    thread.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("asker"));
    QCOMPARE(nameRequests.load(), kTimes);
    QCOMPARE(nameRequestsBeforeObject.load(), 0);
    QCOMPARE(asker.answered.load(), kTimes);
}

void GameWiringTest::gameTellsItsCourseAndLevelWhenAsked()
{
    // Wired before the window is built, as the game starts: the adaptor
    // knows the course and level the window sets up first.
    ScopedWorkDir dir;
    ScriptedDialogs dialogs;
    ScriptedTime time;
    ScriptedSound sound;
    GameEvents events;
    wireGameEvents(events);
    frmMain window(events, dialogs, time, sound);
    window.show();
    publishGameEventsAfterFirstFrame(events, window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("listener"));
    QTRY_VERIFY(bus.interface()->isServiceRegistered(kService));
    // Asked without blocking: the game answers on this very thread.
    const auto ask = [&bus] {
        QDBusPendingCall call = bus.asyncCall(
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CurrentCourse")));
        for (int wait = 0; wait < 500 && !call.isFinished(); ++wait)
            QTest::qWait(10);
        const QDBusMessage reply = call.reply();
        if (reply.type() != QDBusMessage::ReplyMessage)
            return reply.errorMessage();
        QStringList values;
        for (const QVariant &value : reply.arguments())
            values << value.toString();
        return values.join(QLatin1Char(' '));
    };
    QCOMPARE(ask(), QStringLiteral("1 1"));
    window.CourseSetUpK();
    window.LevelSetUp3();
    QCOMPARE(ask(), QStringLiteral("2 3"));
    // Asked during a game, it answers and the game goes on as it was.
    time.draws = {drawFor(1, KANA_COUNT), 0.0};
    window.cmdStart->click();
    QVERIFY(window.gameRunning);
    QCOMPARE(ask(), QStringLiteral("2 3"));
    QVERIFY(window.gameRunning);
    QCOMPARE(window.currentCourse, COURSE_K);
}

void GameWiringTest::floodIsAnsweredWhileTheWindowIsBusy()
{
    // A caller floods the game with questions while the window's thread is
    // busy (a lock wait, a slow disk): they are answered as they come, so
    // none waits in the game's memory for the window to be free.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    GameBus adaptor(w->events);
    QVERIFY(adaptor.publish(*w));
    // QtDBus holds back delivery on a bus first reached from this thread
    // until its event loop runs once, as the game's does right after.
    QTest::qWait(50);
    constexpr int kCalls = 20'000;
    std::atomic<bool> lastAnswered{false};
    QThread *flooder = QThread::create([this, &lastAnswered] {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("flooder"));
        const QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("WindowGeometry"));
        for (int i = 0; i < kCalls; ++i)
            bus.send(call);
        // The game answers in order: this one comes after all the others.
        lastAnswered = bus.call(call, QDBus::Block, 25'000).type() == QDBusMessage::ReplyMessage;
    });
    flooder->start();
    // Busy, as a wait on a lock would be: no event of this thread runs.
    QElapsedTimer busy;
    busy.start();
    while (!flooder->isFinished() && busy.elapsed() < 20'000)
        QThread::msleep(10);
    const bool finishedWhileBusy = flooder->isFinished();
    flooder->wait();
    delete flooder;
    QDBusConnection::disconnectFromBus(QStringLiteral("flooder"));
    QVERIFY2(finishedWhileBusy, "the calls waited for the window's thread");
    QVERIFY(lastAnswered);
}

void GameWiringTest::documentedInterfaceIsTheOneOnTheBus()
{
    wireGame();
    // Asked without blocking: the game answers on this very thread.
    QDBusPendingCall call = QDBusConnection(QStringLiteral("listener"))
                                .asyncCall(QDBusMessage::createMethodCall(
                                    kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                    QStringLiteral("Introspect")));
    QTRY_VERIFY(call.isFinished());
    const QDBusMessage reply = call.reply();
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QFile documented(QStringLiteral(KESTRAVA_DOCS "/org.kestrava.Game1.xml"));
    QVERIFY(documented.open(QIODevice::ReadOnly));
    const QStringList onTheBus = membersOf(reply.arguments().value(0).toString());
    QVERIFY(onTheBus.size() >= 8);
    QCOMPARE(membersOf(QString::fromUtf8(documented.readAll())), onTheBus);
}

void GameWiringTest::landedGameArrivesInOrderWithItsValues()
{
    QVERIFY(writeEmptyRanking(m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT"))));
    wireGame();
    // A listener follows the course between games too.
    w->CourseSetUpA();
    m_fixture->dialogs.inputAnswers = {QStringLiteral("Kawasaki")};
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.3};
    startGame();
    // A hit, then a miss: a digit, folded as the alphabet course folds every key.
    typeText(w, QStringLiteral("a7"));
    fallWithoutKeys();

    const QStringList expected = {
        QStringLiteral("CourseSetUp 1 1"),  // the game starts in the course it is in
        QStringLiteral("GameStarted 1 1 200"),
        QStringLiteral("CharacterFell 65 1"),
        QStringLiteral("KeyJudged 65 65 hit"),
        QStringLiteral("CharacterFell 66 4"),
        QStringLiteral("KeyJudged 23 66 miss"),
        QStringLiteral("CharacterLanded 45"),
        QStringLiteral("GameEnded 1 1 landed"),
        QStringLiteral("RankingEntryMade HSA_LV1.DAT 1"),
    };
    QTRY_COMPARE(m_listener->events.size(), expected.size());
    QCOMPARE(m_listener->events, expected);
    // Stamped by one clock, in the order sent.
    for (qsizetype i = 1; i < m_listener->stamps.size(); ++i)
        QVERIFY(m_listener->stamps[i] >= m_listener->stamps[i - 1]);
    QVERIFY(m_listener->stamps.first() > 0);

    // The log says the same in the words the end-to-end tests read; a ranking
    // entry has no line of its own.
    QCOMPARE(gameLog, QStringList({
                          QStringLiteral("set up course 1 level 1"),
                          QStringLiteral("game started course 1 level 1 interval 200"),
                          QStringLiteral("character 41 column 1"),
                          QStringLiteral("key 65 judged hit"),
                          QStringLiteral("character 42 column 4"),
                          QStringLiteral("key 23 judged miss"),
                          QStringLiteral("landed on tick 45"),
                          QStringLiteral("game over score 1 misses 1"),
                      }));
}

void GameWiringTest::tenthMissEndsTheGameOnTheBus()
{
    wireGame();
    w->CourseSetUpT();
    w->LevelSetUp3();
    m_fixture->time.draws = {drawFor(3, 10), 0.99};
    startGame();
    // The space bar is ignored in the ten-key course; every letter is a miss.
    typeText(w, QStringLiteral(" abcdefghij"));
    QVERIFY(!w->gameRunning);

    QTRY_COMPARE(m_listener->events.size(), 16);
    QCOMPARE(m_listener->events[0], QStringLiteral("CourseSetUp 3 1"));
    QCOMPARE(m_listener->events[1], QStringLiteral("CourseSetUp 3 3"));
    QCOMPARE(m_listener->events[2], QStringLiteral("GameStarted 3 3 30"));
    QCOMPARE(m_listener->events[3], QStringLiteral("CharacterFell 50 12"));
    QCOMPARE(m_listener->events[4], QStringLiteral("KeyJudged 0 50 ignored"));
    QCOMPARE(m_listener->events[5], QStringLiteral("KeyJudged 97 50 miss"));
    QCOMPARE(m_listener->events[14], QStringLiteral("KeyJudged 106 50 miss"));
    // No landing; the default ranking's tenth score is not beaten.
    QCOMPARE(m_listener->events.last(), QStringLiteral("GameEnded 0 10 tenth-miss"));
    QCOMPARE(gameLog.last(), QStringLiteral("game over score 0 misses 10"));
}

void GameWiringTest::soundLinesKeepTheirWording()
{
    wireGame();
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0};
    for (int i = 0; i < 3; ++i)
        w->mnuSoundMode->trigger();  // on, off, on again
    startGame();
    typeText(w, QStringLiteral("a"));
    QCOMPARE(gameLog.filter(QRegularExpression(QStringLiteral("^(sound|play) "))),
             QStringList({QStringLiteral("sound on"), QStringLiteral("sound off"), QStringLiteral("sound on"),
                          QStringLiteral("play ") + hitSoundFile}));
    QVERIFY(!hitSoundFile.isEmpty());
}

QTEST_MAIN(GameWiringTest)
#include "tst_gamewiring.moc"
