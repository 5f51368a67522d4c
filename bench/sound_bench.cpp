// Prints how long a hit sound holds the game beyond its own length, how far
// the end of that wait lies from the moment the sound was really heard to its
// end, and how long the audio device takes to open. Starts its own PulseAudio
// server with a null sink and records what it plays.
// Run: build/bench/kestrava-sound-bench [plays]

#include "sound/sdlsound.h"
#include "sound/synthesis.h"
#include "sound/wavefile.h"
#include "support/audio/monitorrecording.h"
#include "support/audio/privatepulse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Spread
{
    double median, worst, best;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back(), values.front()};
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int plays = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    PrivatePulse server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    server.becomeDefaultForThisProcess();
    MonitorRecording recording;
    if (!recording.start(server.address(), PrivatePulse::monitorSource(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    QTemporaryDir dir;
    const QString shoot = dir.filePath(QStringLiteral("SHOOT.WAV"));
    const PcmSound hit = hitSound();
    QFile file(shoot);
    if (!file.open(QIODevice::WriteOnly) || file.write(waveFileBytes(hit)) < 0)
        return 1;
    file.close();
    const double length = 1000.0 * hit.seconds();

    SdlSound sound;
    QElapsedTimer timer;
    timer.start();
    sound.prepare({});
    const double openMs = double(timer.nsecsElapsed()) / 1e6;
    if (!sound.deviceOpen()) {
        std::fprintf(stderr, "the audio device did not open\n");
        return 1;
    }
    timer.restart();
    sound.prepare({shoot});
    const double decodeMs = double(timer.nsecsElapsed()) / 1e6;

    std::vector<double> added, afterHeard, heardLength;
    for (int i = 0; i < plays; ++i) {
        const std::size_t from = recording.sampleCount();
        const Clock::time_point start = Clock::now();
        sound.playToEnd(shoot);
        const Clock::time_point end = Clock::now();
        added.push_back(milliseconds(end - start) - length);
        recording.waitUntilRecorded(end + std::chrono::milliseconds(100));
        const std::optional<HeardSpan> span = heardSpan(recording.samples(), from);
        if (span) {
            afterHeard.push_back(milliseconds(end - recording.timeOf(span->end)));
            heardLength.push_back(milliseconds(span->length()));
        }
        // A typist's next hit comes a little later.
        QThread::msleep(50);
    }

    const Spread a = spreadOf(added);
    std::printf("audio device opened (first prepare): %7.1f ms\n", openMs);
    std::printf("SHOOT.WAV decoded:                   %7.1f ms\n", decodeMs);
    std::printf("wait added beyond the sound's %.0f ms, over %d hits: median %.1f ms, worst %.1f ms,"
                " best %.1f ms\n", length, plays, a.median, a.worst, a.best);
    if (afterHeard.empty()) {
        std::printf("nothing was heard on the null sink\n");
        return 1;
    }
    const Spread h = spreadOf(afterHeard);
    const Spread l = spreadOf(heardLength);
    std::printf("wait ended after the sound was heard to its end: median %+.1f ms, from %+.1f to %+.1f ms"
                " (%zu heard)\n", h.median, h.best, h.worst, afterHeard.size());
    std::printf("heard length: median %.1f ms, from %.1f to %.1f ms\n", l.median, l.best, l.worst);
    return 0;
}
