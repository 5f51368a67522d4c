// The pace of the fall against the sliders, on the scripted clock, with
// Timer1's timeouts delivered the way Qt delivers them. A game whose
// character stays visible just under one tick period must still fall in 45
// periods; one whose visible time is past the period runs its ticks back to
// back. Either way every tick runs once, never two at once.

#include "app/frmmain.h"
#include "game/gamerules.h"
#include "support/windowfixture.h"

#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

using namespace std::chrono;

namespace {

// A busy desktop: Qt hands a timeout over this late, and a wait ends this
// long after its time (its timer counts whole milliseconds and wakes late).
constexpr nanoseconds kWake = microseconds(600);
constexpr nanoseconds kOvershoot = microseconds(600);

// Qt's side of Timer1 on the scripted clock. A precise timer's timeouts come
// at its start plus whole intervals; one that comes due while the timer's
// own handler runs (inside its wait) is dropped, and the next is reckoned
// from it: the last timeout plus the interval, or the present plus the
// interval where that has passed too. Nothing else of the event loop runs,
// only the events the game posts, so no real timeout gets in between.
class TimerOnTheClock
{
public:
    struct Tick
    {
        int number;
        nanoseconds start, end;  // of its wait
    };

    TimerOnTheClock(frmMain &window, ScriptedTime &time) : m_window(window), m_time(time)
    {
        m_time.whileHeld = [this](nanoseconds duration) {
            m_ticks.push_back({m_window.tickCount, m_time.clock - duration, nanoseconds(0)});
            m_time.clock += kOvershoot;
            m_ticks.back().end = m_time.clock;
            deliverDue();
        };
        QObject::connect(&m_window.events, &GameEvents::characterLanded, &m_window,
                         [this](int tick) { m_landing = {tick, m_time.clock, m_time.clock}; });
    }

    // Starts the game and plays it untouched to its end.
    void playUntouched()
    {
        m_window.cmdStart_Click();
        m_interval = milliseconds(m_window.Timer1->interval());
        m_started = m_time.clock;
        m_nextTimeout = m_started + m_interval;
        for (int guard = 0; m_window.gameRunning && guard < 1000; ++guard) {
            // What the game posts runs before the next timeout, as Qt runs
            // posted events first; a tick run so may post the next.
            nanoseconds before;
            do {
                before = m_time.clock;
                QCoreApplication::sendPostedEvents();
            } while (m_time.clock != before);
            if (!m_window.Timer1->isActive())
                break;
            m_time.clock = std::max(m_time.clock, m_nextTimeout + kWake);
            deliverDue();
        }
    }

    const std::vector<Tick> &ticks() const { return m_ticks; }
    Tick landing() const { return m_landing; }
    nanoseconds started() const { return m_started; }
    nanoseconds interval() const { return m_interval; }

private:
    void deliverDue()
    {
        while (m_window.Timer1->isActive() && m_nextTimeout <= m_time.clock) {
            m_nextTimeout += m_interval;
            if (m_nextTimeout < m_time.clock)
                m_nextTimeout = m_time.clock + m_interval;
            if (m_inHandler)
                continue;
            m_inHandler = true;
            QTimerEvent timeout(m_window.Timer1->timerId());
            QCoreApplication::sendEvent(m_window.Timer1, &timeout);
            m_inHandler = false;
        }
    }

    frmMain &m_window;
    ScriptedTime &m_time;
    std::vector<Tick> m_ticks;
    Tick m_landing{0, nanoseconds(0), nanoseconds(0)};
    nanoseconds m_started{0}, m_interval{0}, m_nextTimeout{0};
    bool m_inHandler = false;
};

QString ms(nanoseconds d)
{
    return QString::number(double(d.count()) / 1e6, 'f', 2) + QStringLiteral(" ms");
}

}  // namespace

class TickPaceTest : public QObject
{
    Q_OBJECT

private slots:
    void untouchedFallKeepsThePace_data();
    void untouchedFallKeepsThePace();
};

void TickPaceTest::untouchedFallKeepsThePace_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("cpu");    // 0: as the level sets it up
    QTest::addColumn<int>("timer");  // 0: as the level sets it up
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("keepsUp");
    QTest::newRow("上級, CPU 4, Timer 92: visible 32.4 of 33 ms") << 3 << 4 << 92 << 33 << true;
    QTest::newRow("中級, CPU 12, Timer 55: visible 108 of 109 ms") << 2 << 12 << 55 << 109 << true;
    QTest::newRow("初級 as set up: visible 90 of 200 ms") << 1 << 0 << 0 << 200 << true;
    QTest::newRow("上級, CPU 6: visible 48.6 of 30 ms") << 3 << 6 << 0 << 30 << false;
}

void TickPaceTest::untouchedFallKeepsThePace()
{
    QFETCH(int, level);
    QFETCH(int, cpu);
    QFETCH(int, timer);
    QFETCH(int, interval);
    QFETCH(bool, keepsUp);

    WindowFixture fixture;
    frmMain &w = fixture.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (level == 2)
        w.LevelSetUp2();
    if (level == 3)
        w.LevelSetUp3();
    if (cpu)
        w.HScroll4->setValue(cpu);
    if (timer)
        w.HScroll3->setValue(timer);
    TimerOnTheClock clock(w, fixture.time);
    clock.playUntouched();
    QCOMPARE(clock.interval(), milliseconds(interval));
    QVERIFY(!w.gameRunning);

    // Ticks 1 to 44 wait, once each and one after the other; 45 lands.
    const std::vector<TimerOnTheClock::Tick> &ticks = clock.ticks();
    QCOMPARE(int(ticks.size()), FALL_TICKS - 1);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        QCOMPARE(ticks[i].number, int(i) + 1);
        if (i > 0)
            QVERIFY(ticks[i].start >= ticks[i - 1].end);
    }
    QCOMPARE(clock.landing().number, int(FALL_TICKS));

    std::vector<TimerOnTheClock::Tick> all = ticks;
    all.push_back(clock.landing());
    for (const TimerOnTheClock::Tick &tick : all) {
        const nanoseconds at = tick.start - clock.started();
        if (keepsUp) {
            // Tick n runs once its due time has come and before the next one's.
            const nanoseconds due = tick.number * clock.interval();
            QVERIFY2(at >= due && at < due + clock.interval(),
                     qPrintable(QStringLiteral("tick %1 ran at %2, due at %3")
                                    .arg(tick.number).arg(ms(at), ms(due))));
        } else if (tick.number > 1) {
            // Each starts as the wait before it ends, and none sooner.
            QVERIFY2(tick.start == all[std::size_t(tick.number) - 2].end,
                     qPrintable(QStringLiteral("tick %1 ran at %2, %3 after the wait before it")
                                    .arg(tick.number).arg(ms(at),
                                         ms(tick.start - all[std::size_t(tick.number) - 2].end))));
        }
    }
}

QTEST_MAIN(TickPaceTest)
#include "tst_tickpace.moc"
