// The real sound path against a real audio server: a PulseAudio null sink of
// the test's own, whose monitor is recorded, so what the player hears and when
// the caller's wait ends can be compared on one clock.

#include "sound/sdlsound.h"
#include "sound/synthesis.h"
#include "sound/wavefile.h"
#include "support/audio/monitorrecording.h"
#include "support/audio/privatepulse.h"
#include "support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

Q_DECLARE_METATYPE(PcmSound)

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Nothing here leans on timing a loaded machine cannot keep: what is heard is
// measured without the stalls a busy machine puts into it, and the waits are
// held to their bounds with room. How closely they keep to the sound is
// measured by bench/sound_bench.

// A wait that the sound's end ends comes at most this long after the end is
// heard, even on a busy machine; one that gives up at its bound comes 500 ms
// after the sound's own length.
constexpr double kLatestEndMs = 250;
// A wait may end this long before the end is heard (less the stalls that put
// the heard end later), and the median of a few not before it.
constexpr double kEarliestEndOfOneMs = -20;
constexpr double kEarliestTypicalEndMs = -5;
// How much of a sound may be missing in what is heard, or added to it.
constexpr double kHeardLengthToleranceMs = 5;
// What a loaded machine may add to a wait's bound before it ends.
constexpr double kLateWakeUpMs = 1000;
// Five seconds of a device's sound at 48 kHz, stereo, 16 bits, and the
// default bell fit in this; seven seconds do not.
constexpr qsizetype kFiveSecondsHeld = 1024 * 1024;

// A tone that is loud from its first sample to its last: what is heard of it
// is its length to the sample.
PcmSound steadyTone(double seconds)
{
    return synthesise({seconds, 660, 660, {1.0, 0.0, 0.0}, 0.0, 0.0, 0.5, 0.001, 1.0, 0.001});
}

double heardLengthOf(const PcmSound &sound)
{
    const std::vector<short> samples(sound.samples.begin(), sound.samples.end());
    return milliseconds(heardSpan(samples).value_or(HeardSpan{}).sounding());
}

QByteArray little32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray chunkOf(const char *id, const QByteArray &body)
{
    return QByteArray(id, 4) + little32(quint32(body.size())) + body + QByteArray(body.size() & 1, '\0');
}

QByteArray riffOf(const QByteArray &chunks)
{
    return "RIFF" + little32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

QByteArray waveOf(const QByteArray &format, const QByteArray &data)
{
    return riffOf(chunkOf("fmt ", format) + chunkOf("data", data));
}

// A format chunk's body: tag, channels, rate, block size, bits, and what follows.
QByteArray formatOf(quint16 tag, quint16 channels, quint32 rate, quint16 blockAlign, quint16 bits,
                    const QByteArray &extension = QByteArray())
{
    QByteArray format(16, '\0');
    qToLittleEndian(tag, format.data());
    qToLittleEndian(channels, format.data() + 2);
    qToLittleEndian(rate, format.data() + 4);
    qToLittleEndian(rate * blockAlign, format.data() + 8);
    qToLittleEndian(blockAlign, format.data() + 12);
    qToLittleEndian(bits, format.data() + 14);
    return format + extension;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

class SoundPlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void soundIsHeardWholeAndTheWaitEndsWithIt_data();
    void soundIsHeardWholeAndTheWaitEndsWithIt();
    void waveOfAnOddFormatIsHeardWhole_data();
    void waveOfAnOddFormatIsHeardWhole();
    void waveCutInItsDataNeitherHangsNorIsSilent();
    void fileThatCannotBePlayedGivesTheDefaultSound_data();
    void fileThatCannotBePlayedGivesTheDefaultSound();
    void fileReplacedOnDiskIsPlayedAsItIsNow();
    void withoutAnAudioServerNothingWaits();
    void serverKilledDuringASoundNeitherHangsNorStopsTheGame();
    void hungServerEndsTheWaitSoonAfterTheSoundsLength();
    void soundLongerThanTheLongestWaitIsCutThere_data();
    void soundLongerThanTheLongestWaitIsCutThere();
    void environmentDoesNotChangeHowWavesAreRead();

private:
    struct Played
    {
        double waitedMs = 0;
        double heardMs = 0;          // what sounded, stalls left out; 0: nothing was heard
        double stalledMs = 0;        // the stalls inside what was heard
        double endAfterHeardMs = 0;  // when the wait ended, from the end heard
        // The same, had the stalls not put the heard end later.
        double endAfterUnstalledMs() const { return endAfterHeardMs + stalledMs; }
        // Heard `expectedMs`, give or take `toleranceMs`. A stall of a busy
        // audio server may also leave out as much sound as it puts silence in.
        bool heardAbout(double expectedMs, double toleranceMs) const
        {
            return heardMs >= expectedMs - toleranceMs - stalledMs && heardMs <= expectedMs + toleranceMs;
        }
        QString heardText(double expectedMs) const
        {
            return QStringLiteral("heard %1 ms of %2 ms, with %3 ms of stalls").arg(heardMs).arg(expectedMs).arg(stalledMs);
        }
    };
    Played play(SdlSound &sound, const QString &file);
    QString wavePath(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    PrivatePulse m_server;
    MonitorRecording m_recording;
};

void SoundPlaybackTest::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // parec too is a client of the server, and keeps off the user's cookie.
    m_server.becomeDefaultForThisProcess();
    QVERIFY2(m_recording.start(m_server.address(), PrivatePulse::monitorSource(), &error),
             qPrintable(error));
}

SoundPlaybackTest::Played SoundPlaybackTest::play(SdlSound &sound, const QString &file)
{
    Played played;
    const std::size_t from = m_recording.sampleCount();
    const Clock::time_point start = Clock::now();
    sound.playToEnd(file);
    const Clock::time_point end = Clock::now();
    played.waitedMs = milliseconds(end - start);
    // Whatever is still to come would be heard within a moment of the wait.
    [&] { QVERIFY(m_recording.waitUntilRecorded(end + std::chrono::milliseconds(150))); }();
    if (const std::optional<HeardSpan> span = heardSpan(m_recording.samples(), from)) {
        played.heardMs = milliseconds(span->sounding());
        played.stalledMs = milliseconds(span->stalled);
        played.endAfterHeardMs = milliseconds(end - m_recording.timeOf(span->end));
    }
    return played;
}

void SoundPlaybackTest::soundIsHeardWholeAndTheWaitEndsWithIt_data()
{
    QTest::addColumn<PcmSound>("wave");
    QTest::newRow("steady tone") << steadyTone(0.3);
    QTest::newRow("hit sound") << hitSound();
    QTest::newRow("landing sound") << landingSound();
}

void SoundPlaybackTest::soundIsHeardWholeAndTheWaitEndsWithIt()
{
    QFETCH(PcmSound, wave);
    m_server.becomeDefaultForThisProcess();
    const QString file = wavePath(QStringLiteral("SOUND.WAV"));
    QVERIFY(writeBytes(file, waveFileBytes(wave)));
    const double expected = heardLengthOf(wave);
    SdlSound sound;
    sound.prepare({file});
    QVERIFY(sound.deviceOpen());

    std::vector<double> endAfterUnstalled;
    for (int i = 0; i < 3; ++i) {
        const Played played = play(sound, file);
        QVERIFY2(played.heardAbout(expected, kHeardLengthToleranceMs), qPrintable(played.heardText(expected)));
        QVERIFY2(played.endAfterHeardMs <= kLatestEndMs,
                 qPrintable(QStringLiteral("the wait ended %1 ms after the sound").arg(played.endAfterHeardMs)));
        endAfterUnstalled.push_back(played.endAfterUnstalledMs());
    }
    const double typical = median(endAfterUnstalled);
    QVERIFY2(typical >= kEarliestTypicalEndMs,
             qPrintable(QStringLiteral("the wait ended %1 ms before the sound").arg(-typical)));
}

void SoundPlaybackTest::waveOfAnOddFormatIsHeardWhole_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::newRow("8-bit mono, 48 kHz") << 48000 << 8 << 1;
    QTest::newRow("16-bit stereo, 48 kHz") << 48000 << 16 << 2;
    QTest::newRow("8-bit stereo, 22.05 kHz") << 22050 << 8 << 2;
    QTest::newRow("16-bit mono, 11.025 kHz") << 11025 << 16 << 1;
}

void SoundPlaybackTest::waveOfAnOddFormatIsHeardWhole()
{
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, channels);
    m_server.becomeDefaultForThisProcess();
    PcmSound tone = steadyTone(0.3);
    // The same tone at another rate: every n-th sample, or each one repeated.
    PcmSound resampled;
    resampled.sampleRate = rate;
    const std::size_t count = tone.samples.size() * std::size_t(rate) / std::size_t(tone.sampleRate);
    for (std::size_t i = 0; i < count; ++i)
        resampled.samples.push_back(tone.samples[i * std::size_t(tone.sampleRate) / std::size_t(rate)]);
    const QString file = wavePath(QStringLiteral("ODD.WAV"));
    QVERIFY(writeBytes(file, waveFileBytes(resampled, bits, channels)));
    SdlSound sound;
    sound.prepare({file});

    const Played played = play(sound, file);
    QVERIFY2(played.heardAbout(300, 3 * kHeardLengthToleranceMs), qPrintable(played.heardText(300)));
    QVERIFY2(played.endAfterHeardMs <= kLatestEndMs && played.endAfterUnstalledMs() >= kEarliestEndOfOneMs,
             qPrintable(QStringLiteral("the wait ended %1 ms after the sound").arg(played.endAfterHeardMs)));
}

void SoundPlaybackTest::waveCutInItsDataNeitherHangsNorIsSilent()
{
    // The header promises a second; the file ends after 0.3 s of it.
    m_server.becomeDefaultForThisProcess();
    const QByteArray whole = waveFileBytes(steadyTone(1.0));
    const QString file = wavePath(QStringLiteral("TRUNCATED.WAV"));
    QVERIFY(writeBytes(file, whole.left(44 + 44100 * 2 * 3 / 10)));
    SdlSound sound;
    sound.prepare({file});

    const Played played = play(sound, file);
    // What is there is heard, or else the default sound: something, and briefly.
    QVERIFY2(played.heardMs > 50, qPrintable(QStringLiteral("heard %1 ms").arg(played.heardMs)));
    QVERIFY2(played.waitedMs < 1500, qPrintable(QStringLiteral("waited %1 ms").arg(played.waitedMs)));
    QVERIFY2(played.endAfterHeardMs <= kLatestEndMs,
             qPrintable(QStringLiteral("the wait ended %1 ms after the sound").arg(played.endAfterHeardMs)));
}

void SoundPlaybackTest::fileThatCannotBePlayedGivesTheDefaultSound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // written unless null
    QTest::addColumn<bool>("folder");

    const QByteArray wave = waveFileBytes(steadyTone(0.3));
    QTest::newRow("missing") << QStringLiteral("MISSING.WAV") << QByteArray() << false;
    QTest::newRow("empty") << QStringLiteral("EMPTY.WAV") << QByteArray("") << false;
    QTest::newRow("not a wave") << QStringLiteral("TEXT.WAV") << QByteArray("not a sound\r\n") << false;
    QTest::newRow("cut inside its header") << QStringLiteral("CUT.WAV") << wave.left(20) << false;
    QTest::newRow("a folder") << QStringLiteral("FOLDER.WAV") << QByteArray() << true;
    // 108 bytes whose seconds times rate overflow 64 bits: once a crash.
    QTest::newRow("65535 channels at 4294967295 Hz and 65535 bits")
        << QStringLiteral("HUGE.WAV") << waveOf(formatOf(1, 65535, 4294967295u, 65535, 65535), QByteArray(64, 'd'))
        << false;
    // A block of 505 samples plays for 505 s at 1 Hz: not one block fits in 5 s.
    QTest::newRow("IMA ADPCM at 1 Hz")
        << QStringLiteral("SLOW.WAV")
        << waveOf(formatOf(0x11, 1, 1, 256, 4, QByteArray("\x02\0\xf9\x01", 4)), QByteArray(256, '\x11'))
        << false;
    QTest::newRow("an empty data chunk") << QStringLiteral("NODATA.WAV")
                                         << waveOf(formatOf(1, 1, 44100, 2, 16), QByteArray()) << false;
    QTest::newRow("nine channels") << QStringLiteral("NINE.WAV")
                                   << waveOf(formatOf(1, 9, 44100, 18, 16), QByteArray(18 * 4410, '\x40'))
                                   << false;
}

void SoundPlaybackTest::fileThatCannotBePlayedGivesTheDefaultSound()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    m_server.becomeDefaultForThisProcess();
    const QString file = wavePath(name);
    if (!bytes.isNull())
        QVERIFY(writeBytes(file, bytes));
    if (folder)
        QVERIFY(QDir(m_dir.path()).mkdir(name));
    SdlSound sound;
    sound.prepare({file});

    const Played played = play(sound, file);

    QVERIFY2(!sound.heldLength(file), "nothing is kept for a file that does not play");
    QVERIFY2(played.heardMs > 50, qPrintable(QStringLiteral("heard %1 ms").arg(played.heardMs)));
    // The bell's wait, not the 5 s of a sound cut at the longest wait.
    QVERIFY2(played.waitedMs < 1000, qPrintable(QStringLiteral("waited %1 ms").arg(played.waitedMs)));
    QVERIFY2(played.endAfterHeardMs <= kLatestEndMs && played.endAfterUnstalledMs() >= kEarliestEndOfOneMs,
             qPrintable(QStringLiteral("the wait ended %1 ms after the sound").arg(played.endAfterHeardMs)));
}

// The decoded sound is kept, but not past a change of the file.
void SoundPlaybackTest::fileReplacedOnDiskIsPlayedAsItIsNow()
{
    m_server.becomeDefaultForThisProcess();
    const QString file = wavePath(QStringLiteral("SHOOT.WAV"));
    QVERIFY(writeBytes(file, waveFileBytes(steadyTone(0.15))));
    SdlSound sound;
    sound.prepare({file});
    const Played before = play(sound, file);

    QSaveFile replacement(file);
    QVERIFY(replacement.open(QIODevice::WriteOnly));
    replacement.write(waveFileBytes(steadyTone(0.35)));
    QVERIFY(replacement.commit());
    const Played after = play(sound, file);

    QVERIFY2(before.heardAbout(150, kHeardLengthToleranceMs), qPrintable(before.heardText(150)));
    QVERIFY2(after.heardAbout(350, kHeardLengthToleranceMs), qPrintable(after.heardText(350)));
}

void SoundPlaybackTest::withoutAnAudioServerNothingWaits()
{
    useNoAudioServer();
    const QString file = wavePath(QStringLiteral("LONG.WAV"));
    QVERIFY(writeBytes(file, waveFileBytes(steadyTone(1.0))));
    SdlSound sound;
    QElapsedTimer timer;
    timer.start();
    sound.prepare({file});
    const qint64 prepareMs = timer.restart();
    sound.playToEnd(file);
    const qint64 playMs = timer.elapsed();

    QVERIFY(!sound.deviceOpen());
    QVERIFY2(prepareMs < 5000, qPrintable(QStringLiteral("looking for a device took %1 ms").arg(prepareMs)));
    QVERIFY2(playMs < 500, qPrintable(QStringLiteral("a 1 s sound held the game %1 ms").arg(playMs)));
}

void SoundPlaybackTest::serverKilledDuringASoundNeitherHangsNorStopsTheGame()
{
    PrivatePulse doomed;
    QString error;
    QVERIFY2(doomed.start(&error), qPrintable(error));
    doomed.becomeDefaultForThisProcess();
    const QString file = wavePath(QStringLiteral("LONG.WAV"));
    QVERIFY(writeBytes(file, waveFileBytes(steadyTone(1.0))));
    {
        SdlSound sound;
        sound.prepare({file});
        QVERIFY(sound.deviceOpen());
        QTimer::singleShot(200, [&doomed] { doomed.kill(); });

        // Each wait is bounded: the sound's second, half a second for a late
        // start, and room for a loaded machine.
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer timer;
            timer.start();
            sound.playToEnd(file);
            QVERIFY2(timer.elapsed() < 1500 + kLateWakeUpMs, qPrintable(QString::number(timer.elapsed())));
        }
    }
}

// A server that stops answering never says the sound has ended: the wait
// gives up half a second after the sound's own length, not sooner, and not
// much later.
void SoundPlaybackTest::hungServerEndsTheWaitSoonAfterTheSoundsLength()
{
    PrivatePulse hung;
    QString error;
    QVERIFY2(hung.start(&error), qPrintable(error));
    hung.becomeDefaultForThisProcess();
    const QString file = wavePath(QStringLiteral("SECOND.WAV"));
    QVERIFY(writeBytes(file, waveFileBytes(steadyTone(1.0))));
    SdlSound sound;
    sound.prepare({file});
    QVERIFY(sound.deviceOpen());
    sound.playToEnd(file);  // the server is settled: its first sound may start late

    hung.freeze();
    QElapsedTimer timer;
    timer.start();
    sound.playToEnd(file);
    const qint64 waitedMs = timer.elapsed();
    hung.thaw();

    QVERIFY2(waitedMs >= 1400 && waitedMs < 1500 + kLateWakeUpMs,
             qPrintable(QStringLiteral("a 1 s sound on a hung server held the game %1 ms").arg(waitedMs)));
}

void SoundPlaybackTest::soundLongerThanTheLongestWaitIsCutThere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("audible");
    QTest::newRow("a seven-second tone") << waveFileBytes(steadyTone(7.0)) << true;
    PcmSound tenMinutes;
    tenMinutes.sampleRate = 11025;
    tenMinutes.samples.assign(std::size_t(600 * tenMinutes.sampleRate), 12000);
    QTest::newRow("ten minutes, 8-bit at 11.025 kHz (6.6 MB)") << waveFileBytes(tenMinutes, 8) << false;
    // 644 bytes that play for five minutes, and at the device's rate would
    // decode to 53 MB.
    PcmSound slow;
    slow.sampleRate = 1;
    slow.samples.assign(300, 12000);
    QTest::newRow("a 644-byte wave at 1 Hz") << waveFileBytes(slow) << false;
    // The decoder reads the first format: 3 KB at 1 Hz are 25 minutes, and
    // at the device's rate once took a gigabyte and froze the window for 8 s.
    QTest::newRow("two formats, 1 Hz mono first")
        << riffOf(chunkOf("fmt ", formatOf(1, 1, 1, 2, 16)) + chunkOf("fmt ", formatOf(1, 2, 44100, 4, 16))
                  + chunkOf("data", QByteArray(3000, '\x30')))
        << false;
}

void SoundPlaybackTest::soundLongerThanTheLongestWaitIsCutThere()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, audible);
    m_server.becomeDefaultForThisProcess();
    const QString file = wavePath(QStringLiteral("LONGEST.WAV"));
    QVERIFY(writeBytes(file, bytes));
    SdlSound sound;
    sound.prepare({file});
    QVERIFY(sound.deviceOpen());
    // Switching sound on decodes and keeps no more than is played (the
    // player's file and the bell): no frozen window, no memory gone.
    const std::optional<std::chrono::nanoseconds> held = sound.heldLength(file);
    QVERIFY2(held, "the sound is cut, not refused for the default sound");
    QVERIFY2(*held <= 5s && *held > 4900ms, qPrintable(QStringLiteral("%1 ns held").arg(held->count())));
    QVERIFY2(sound.heldBytes() <= kFiveSecondsHeld, qPrintable(QStringLiteral("%1 bytes held").arg(sound.heldBytes())));

    const Played played = play(sound, file);

    // Played to the cut, and held no longer.
    QVERIFY2(played.waitedMs >= 4800 && played.waitedMs <= 5000 + kLateWakeUpMs,
             qPrintable(QStringLiteral("the sound held the game %1 ms").arg(played.waitedMs)));
    if (audible)
        QVERIFY2(played.heardAbout(4900, 100 + kHeardLengthToleranceMs), qPrintable(played.heardText(5000)));
}

// SDL reads its wave settings from the environment too: there, a strict
// reading of fact chunks would refuse every ADPCM wave without one.
void SoundPlaybackTest::environmentDoesNotChangeHowWavesAreRead()
{
    m_server.becomeDefaultForThisProcess();
    const QString file = wavePath(QStringLiteral("ADPCM.WAV"));
    QVERIFY(writeBytes(file, waveOf(formatOf(0x11, 1, 8000, 256, 4, QByteArray("\x02\0\xf9\x01", 4)),
                                    QByteArray(16 * 256, '\x11'))));
    qputenv("SDL_WAVE_FACT_CHUNK", "strict");
    qputenv("SDL_WAVE_TRUNCATION", "verystrict");
    qputenv("SDL_WAVE_RIFF_CHUNK_SIZE", "force");
    SdlSound sound;
    sound.prepare({file});
    qunsetenv("SDL_WAVE_FACT_CHUNK");
    qunsetenv("SDL_WAVE_TRUNCATION");
    qunsetenv("SDL_WAVE_RIFF_CHUNK_SIZE");

    QVERIFY(sound.deviceOpen());
    // 16 blocks of 505 samples at 8 kHz.
    const std::optional<std::chrono::nanoseconds> held = sound.heldLength(file);
    QVERIFY2(held, "the wave gives the default sound");
    QCOMPARE(std::chrono::duration_cast<std::chrono::milliseconds>(*held).count(), 16 * 505 / 8);
}

QTEST_GUILESS_MAIN(SoundPlaybackTest)
#include "tst_soundplayback.moc"
