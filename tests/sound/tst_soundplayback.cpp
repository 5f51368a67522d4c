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

#include <algorithm>

Q_DECLARE_METATYPE(PcmSound)

namespace {

using Clock = std::chrono::steady_clock;

// The wait may end this much after the sound was heard to its end, and a
// single play this much before: a late wake-up delays the one, the audio
// server running dry for a moment delays what is heard. Typically (the median
// of a few plays) the wait must cover the whole sound.
constexpr double kLatestEndMs = 50;
constexpr double kEarliestEndOfOneMs = -20;
constexpr double kEarliestTypicalEndMs = -3;
// How much of a sound may be missing in what is heard, or added to it in the
// best of a few plays.
constexpr double kHeardLengthToleranceMs = 5;

// A tone that is loud from its first sample to its last: what is heard of it
// is its length to the sample.
PcmSound steadyTone(double seconds)
{
    return synthesise({seconds, 660, 660, {1.0, 0.0, 0.0}, 0.0, 0.0, 0.5, 0.001, 1.0, 0.001});
}

double heardLengthOf(const PcmSound &sound)
{
    const std::vector<short> samples(sound.samples.begin(), sound.samples.end());
    return milliseconds(heardSpan(samples).value_or(HeardSpan{}).length());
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

private:
    struct Played
    {
        double waitedMs = 0;
        double heardMs = 0;          // 0: nothing was heard
        double endAfterHeardMs = 0;  // when the wait ended, from the end heard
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
        played.heardMs = milliseconds(span->length());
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

    std::vector<double> heard, endAfterHeard;
    for (int i = 0; i < 3; ++i) {
        const Played played = play(sound, file);
        QVERIFY2(played.heardMs >= expected - kHeardLengthToleranceMs,
                 qPrintable(QStringLiteral("heard %1 ms of %2 ms").arg(played.heardMs).arg(expected)));
        heard.push_back(played.heardMs);
        endAfterHeard.push_back(played.endAfterHeardMs);
    }
    const double best = *std::min_element(heard.begin(), heard.end());
    QVERIFY2(best <= expected + kHeardLengthToleranceMs,
             qPrintable(QStringLiteral("heard %1 ms of %2 ms").arg(best).arg(expected)));
    const double typical = median(endAfterHeard);
    QVERIFY2(typical >= kEarliestTypicalEndMs && typical <= kLatestEndMs,
             qPrintable(QStringLiteral("the wait ended %1 ms after the sound").arg(typical)));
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
    QVERIFY2(std::abs(played.heardMs - 300) <= 3 * kHeardLengthToleranceMs,
             qPrintable(QStringLiteral("heard %1 ms of 300 ms").arg(played.heardMs)));
    QVERIFY2(played.endAfterHeardMs <= kLatestEndMs && played.endAfterHeardMs >= kEarliestEndOfOneMs,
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

    QVERIFY2(played.heardMs > 50, qPrintable(QStringLiteral("heard %1 ms").arg(played.heardMs)));
    QVERIFY2(played.endAfterHeardMs <= kLatestEndMs && played.endAfterHeardMs >= kEarliestEndOfOneMs,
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

    QVERIFY2(std::abs(before.heardMs - 150) <= kHeardLengthToleranceMs, qPrintable(QString::number(before.heardMs)));
    QVERIFY2(std::abs(after.heardMs - 350) <= kHeardLengthToleranceMs, qPrintable(QString::number(after.heardMs)));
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
    QVERIFY2(playMs < 200, qPrintable(QStringLiteral("a 1 s sound held the game %1 ms").arg(playMs)));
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
        // start, and slack for a loaded machine.
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer timer;
            timer.start();
            sound.playToEnd(file);
            QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
        }
    }
}

// A server that stops answering never says the sound has ended: the wait
// gives up half a second after the sound's own length, and not much later.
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

    QVERIFY2(waitedMs >= 1400 && waitedMs < 1800,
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
}

void SoundPlaybackTest::soundLongerThanTheLongestWaitIsCutThere()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, audible);
    m_server.becomeDefaultForThisProcess();
    const QString file = wavePath(QStringLiteral("LONGEST.WAV"));
    QVERIFY(writeBytes(file, bytes));
    SdlSound sound;
    QElapsedTimer preparing;
    preparing.start();
    sound.prepare({file});
    const qint64 prepareMs = preparing.elapsed();
    QVERIFY(sound.deviceOpen());
    // Switching sound on decodes no more than is played: no frozen window.
    QVERIFY2(prepareMs < 1000, qPrintable(QStringLiteral("getting the sound ready took %1 ms").arg(prepareMs)));

    const Played played = play(sound, file);

    // Played to the cut (not refused for the default sound), and held no longer.
    QVERIFY2(played.waitedMs >= 4800 && played.waitedMs <= 5050,
             qPrintable(QStringLiteral("the sound held the game %1 ms").arg(played.waitedMs)));
    if (audible)
        QVERIFY2(played.heardMs >= 4800 && played.heardMs <= 5000 + kHeardLengthToleranceMs,
                 qPrintable(QStringLiteral("heard %1 ms").arg(played.heardMs)));
}

QTEST_GUILESS_MAIN(SoundPlaybackTest)
#include "tst_soundplayback.moc"
