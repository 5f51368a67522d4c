// Plays one untouched game per level on the real clock and prints how
// closely the game keeps its pace: the time between ticks and the time each
// character stays visible, against what the sliders ask for, and how much CPU
// the game burns meanwhile, and how long the whole fall takes against 45
// periods; then, in a 上級 game, how long a key that hits
// takes from reaching the window to the score label repainted.
// Run: QT_QPA_PLATFORM=offscreen build/bench/kestrava-game-bench

#include "app/controls/clicklabel.h"
#include "game/gameevents.h"
#include "app/frmmain.h"
#include "course/speed.h"
#include "game/gamerules.h"
#include "platform/qttimeport.h"
#include "silentports.h"
#include "text/shiftjis.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace std::chrono;

namespace {

// The real clock, noting when each wait starts and how long it really lasts.
class TimedClock : public QtTimePort
{
public:
    void holdInput(Duration duration) override
    {
        const Duration start = now();
        QtTimePort::holdInput(duration);
        starts.push_back(start);
        lengths.push_back(now() - start);
    }
    std::vector<Duration> starts, lengths;
};

double ms(nanoseconds d)
{
    return double(d.count()) / 1e6;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Spread
{
    double median, worst;  // worst = largest distance from the target
};

// Tells when a widget has been painted, timed from `since`: the paint may
// come inside a wait (a tick that fell due meanwhile), which returns to the
// caller only when it ends, long after the player saw the label.
class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            paintedAfterMs = double(since.nsecsElapsed()) / 1e6;
        }
        return false;
    }
    QElapsedTimer since;
    bool painted = false;
    double paintedAfterMs = 0;
};

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

// Right after each tick of a 上級 game (so that no wait holds the key), the
// falling character's key goes to the window as the platform delivers it;
// timed until the score label has been repainted.
std::vector<double> keyToLabelMs(SilentDialogs &dialogs, SilentSound &sound, int keys)
{
    QtTimePort clock;
    frmMain window(dialogs, clock, sound);
    window.show();
    window.LevelSetUp3();
    PaintWatch watch;
    window.lblScore->installEventFilter(&watch);
    std::vector<double> latencies;
    QEventLoop loop;
    QObject::connect(window.Timer1, &QTimer::timeout, &loop, [&] {
        if (!window.gameRunning)
            return;
        const QString text = fromShiftJis(window.currentChar);
        const qint16 scoreBefore = window.score;
        watch.painted = false;
        watch.since.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window.windowHandle(), &press);
        while (!watch.painted)
            QCoreApplication::processEvents();
        latencies.push_back(watch.paintedAfterMs);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window.windowHandle(), &release);
        if (window.score == scoreBefore)
            latencies.pop_back();  // not a hit: no new score to show
        if (int(latencies.size()) >= keys)
            loop.quit();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!window.gameRunning)
            window.cmdStart_Click();
    });
    poll.start(20);
    window.cmdStart_Click();
    loop.exec();
    return latencies;
}

Spread spread(std::vector<double> values, double target)
{
    std::sort(values.begin(), values.end());
    double worst = 0;
    for (double v : values)
        worst = std::max(worst, std::abs(v - target));
    return {values[values.size() / 2], worst};
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SilentDialogs dialogs;
    SilentSound sound;

    // Each level as it is set up, and the two settings whose visible time
    // is just under the period, where a tick lost at the end of a wait
    // would show as a longer fall.
    struct Setting
    {
        const char *name;
        int level, cpu, timer;  // 0: as the level sets it up
    };
    const Setting settings[] = {
        {"初級", 1, 0, 0},
        {"中級", 2, 0, 0},
        {"上級", 3, 0, 0},
        {"上級 CPU 4 Timer 92", 3, 4, 92},
        {"中級 CPU 12 Timer 55", 2, 12, 55},
    };
    std::printf("%-22s %12s %22s %12s %22s %20s %8s\n", "setting", "tick target",
                "tick median / worst", "shown target", "shown median / worst", "fall / 45 ticks",
                "CPU");
    for (const Setting &setting : settings) {
        TimedClock clock;
        frmMain window(dialogs, clock, sound);
        if (setting.level == 2)
            window.LevelSetUp2();
        if (setting.level == 3)
            window.LevelSetUp3();
        if (setting.cpu)
            window.HScroll4->setValue(setting.cpu);
        if (setting.timer)
            window.HScroll3->setValue(setting.timer);
        const double tickTarget = tickIntervalMs(window.speedValue, window.timerDivisor);
        const double shownTarget = ms(visiblePhase(
            cpuLoopsFor(window.currentLevel, window.cpuLoopsLv1, window.cpuLoopsLv2, window.cpuLoopsLv3),
            window.speedValue, window.blinkFactor));
        nanoseconds landedAt{0};
        QObject::connect(&window.events, &GameEvents::characterLanded, &window,
                         [&] { landedAt = clock.now(); });

        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        const nanoseconds startedAt = clock.now();
        window.cmdStart_Click();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!window.gameRunning)
                loop.quit();
        });
        poll.start(20);
        loop.exec();
        const double cpuShare = (cpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9);

        std::vector<double> periods, shown;
        for (std::size_t i = 1; i < clock.starts.size(); ++i)
            periods.push_back(ms(clock.starts[i] - clock.starts[i - 1]));
        for (const auto length : clock.lengths)
            shown.push_back(ms(length));
        const Spread p = spread(periods, tickTarget);
        const Spread s = spread(shown, shownTarget);
        const double fall = ms(landedAt - startedAt) / (FALL_TICKS * tickTarget);
        std::printf("%-22s %9.1f ms %10.2f / %6.2f ms %9.2f ms %10.2f / %6.2f ms %19.3f× %7.1f %%\n",
                    setting.name, tickTarget, p.median, p.worst, shownTarget, s.median, s.worst,
                    fall, cpuShare * 100);
    }
    std::printf("(44 ticks per game; worst = largest distance from the target; fall = start to"
                " landing over 45 periods; CPU = process CPU time over wall time)\n");

    const std::vector<double> keys = keyToLabelMs(dialogs, sound, 300);
    std::printf("key to score label repainted, %zu hits at 上級: median %.3f ms, 90th percentile"
                " %.3f ms (target 1 ms)\n",
                keys.size(), percentile(keys, 0.5), percentile(keys, 0.9));
    return 0;
}
