// The game's bus adaptor in this process, its window's thread stalled (as a
// wait on a lock stalls it) while kestrava-busflood, beside this program,
// floods it with WindowGeometry calls from a process of its own and prints
// this process's resident memory before, at the peak, once every call is
// answered and a few seconds later; three rounds.
//   dbus-run-session -- env QT_QPA_PLATFORM=offscreen build/bench/kestrava-busstall [CALLS [SECONDS]]

#include "app/gamebus.h"
#include "game/gameevents.h"

#include <QApplication>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString calls = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("300000");
    const int stall = argc > 2 ? std::atoi(argv[2]) : 3;
    GameEvents events;
    GameBus bus(events);
    QWidget window;
    window.show();
    if (!bus.publish(window)) {
        std::fprintf(stderr, "no session bus, or the game's name is taken\n");
        return 1;
    }
    QCoreApplication::processEvents();
    for (int round = 1; round <= 3; ++round) {
        QProcess flood;
        flood.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        flood.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrava-busflood"),
                    {QString::number(QCoreApplication::applicationPid()), calls, QStringLiteral("0")});
        if (!flood.waitForStarted()) {
            std::fprintf(stderr, "kestrava-busflood did not start\n");
            return 1;
        }
        QThread::sleep(stall);
        while (flood.state() != QProcess::NotRunning)
            app.processEvents(QEventLoop::AllEvents, 50);
        std::printf("round %d, this thread stalled %d s: %s", round, stall, flood.readAllStandardOutput().constData());
        std::fflush(stdout);
    }
    return 0;
}
