// Plays one untouched game per level on the real clock and prints how
// closely the game keeps its pace: the time between ticks and the time each
// character stays visible, against what the sliders ask for, and how much CPU
// the game burns meanwhile. Run: QT_QPA_PLATFORM=offscreen build/bench/kestrava-game-bench

#include "app/frmmain.h"
#include "course/speed.h"
#include "game/gamerules.h"
#include "platform/qttimeport.h"
#include "silentports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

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

    std::printf("%-6s %12s %22s %12s %22s %10s\n", "level", "tick target", "tick median / worst",
                "shown target", "shown median / worst", "CPU");
    const char *names[] = {"初級", "中級", "上級"};
    for (int level = 1; level <= 3; ++level) {
        TimedClock clock;
        frmMain window(dialogs, clock, sound);
        if (level == 2)
            window.LevelSetUp2();
        if (level == 3)
            window.LevelSetUp3();
        const double tickTarget = tickIntervalMs(window.speedValue, window.timerDivisor);
        const double shownTarget = ms(visiblePhase(
            cpuLoopsFor(window.currentLevel, window.cpuLoopsLv1, window.cpuLoopsLv2, window.cpuLoopsLv3),
            window.speedValue, window.blinkFactor));

        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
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
        std::printf("%-6s %9.1f ms %10.2f / %6.2f ms %9.2f ms %10.2f / %6.2f ms %9.1f %%\n",
                    names[level - 1], tickTarget, p.median, p.worst, shownTarget, s.median, s.worst,
                    cpuShare * 100);
    }
    std::printf("(44 ticks per game; worst = largest distance from the target; CPU = process"
                " CPU time over wall time)\n");
    return 0;
}
