// Prints how long a hit sound holds the game beyond its own length, how far
// the end of that wait lies from the moment the sound was really heard to its
// end, and how long the audio device takes to open; then, for the waves that
// play longest or once froze the window, how long switching sound on takes
// and what is kept of them. Starts its own PulseAudio server with a null sink
// and records what it plays.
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

#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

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

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray little32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A 16-bit PCM format chunk.
QByteArray pcmFormatChunk(quint16 channels, quint32 rate)
{
    QByteArray body(16, '\0');
    qToLittleEndian<quint16>(1, body.data());
    qToLittleEndian<quint16>(channels, body.data() + 2);
    qToLittleEndian<quint32>(rate, body.data() + 4);
    qToLittleEndian<quint32>(rate * channels * 2, body.data() + 8);
    qToLittleEndian<quint16>(quint16(channels * 2), body.data() + 12);
    qToLittleEndian<quint16>(16, body.data() + 14);
    return "fmt " + little32(16) + body;
}

struct LongWave
{
    const char *name;
    QByteArray bytes;
};

std::vector<LongWave> longWaves()
{
    PcmSound seven;
    seven.samples.assign(std::size_t(7 * seven.sampleRate), 8000);
    PcmSound tenMinutes;
    tenMinutes.sampleRate = 11025;
    tenMinutes.samples.assign(std::size_t(600 * tenMinutes.sampleRate), 8000);
    PcmSound slow;
    slow.sampleRate = 1;
    slow.samples.assign(300, 8000);
    const QByteArray twoFormats = pcmFormatChunk(1, 1) + pcmFormatChunk(2, 44100) + "data" + little32(3000)
        + QByteArray(3000, '\x30');
    return {{"7 s, 16-bit mono 44.1 kHz", waveFileBytes(seven)},
            {"10 min, 8-bit 11.025 kHz (6.6 MB)", waveFileBytes(tenMinutes, 8)},
            {"644 bytes at 1 Hz", waveFileBytes(slow)},
            {"two formats, 1 Hz first (3 KB)", "RIFF" + little32(quint32(twoFormats.size() + 4)) + "WAVE" + twoFormats}};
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

    // Each long wave as the only sound of a fresh player, so that what is
    // kept is that wave and the bell.
    for (const LongWave &wave : longWaves()) {
        const QString path = dir.filePath(QStringLiteral("LONG.WAV"));
        if (!writeFile(path, wave.bytes))
            return 1;
        SdlSound player;
        player.prepare({});
        const qsizetype bell = player.heldBytes();
        timer.restart();
        player.prepare({path});
        const double readyMs = double(timer.nsecsElapsed()) / 1e6;
        const auto held = player.heldLength(path);
        std::printf("%-34s ready in %7.1f ms, %5.2f s kept in %7.1f KiB\n", wave.name, readyMs,
                    held ? std::chrono::duration<double>(*held).count() : 0.0,
                    double(player.heldBytes() - bell) / 1024);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the bench: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
