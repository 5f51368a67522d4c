// Prints how long the main window takes to build and load (both set-ups read
// the alphabet 初級 file), and how long one high-score file takes to read and
// write. Run: QT_QPA_PLATFORM=offscreen build/bench/kestrava-startup-bench

#include "app/frmmain.h"
#include "highscore/highscoretable.h"
#include "platform/qttimeport.h"
#include "silentports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times each run on its own and returns the middle sample, so a few slow runs, such as a cold
// first one, barely move the result. With 50 runs the sorted index is 25, the 26th fastest. `runs`
// must be at least 1, or there is no element to return.
template<typename Work>
double medianMicroseconds(int runs, Work work)
{
    std::vector<double> times;
    times.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The high-score file is named without a folder below, so this keeps its reads and writes
    // inside the temporary directory.
    QDir::setCurrent(dir.path());
    const HighScoreTable table = defaultHighScoreTable("course", "level");
    // Puts the file in place for the timed reads; a non-empty result means the write failed.
    if (!writeHighScoreFile(QStringLiteral("HSA_LV1.DAT"), table).isEmpty())
        return 1;

    SilentDialogs dialogs;
    QtTimePort time;
    SilentSound sound;
    // The window lives only inside the lambda, so each sample includes its destruction.
    const double window = medianMicroseconds(50, [&] { frmMain w(dialogs, time, sound); });
    const double read = medianMicroseconds(2000, [&] {
        (void)readHighScoreFile(QStringLiteral("HSA_LV1.DAT"), table);
    });
    const double write = medianMicroseconds(200, [&] {
        (void)writeHighScoreFile(QStringLiteral("HSA_LV1.DAT"), table);
    });
    std::printf("main window built and loaded: %8.1f us (median of 50)\n", window);
    std::printf("high-score file read:         %8.1f us (median of 2000)\n", read);
    std::printf("high-score file saved:        %8.1f us (median of 200, atomic replace)\n", write);
    return 0;
}
