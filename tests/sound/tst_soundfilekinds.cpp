// What stands at a sound's name decides what is heard: the folder's own wave
// by its relative name whatever the folder is called, and the default sound
// (never a wait on it) for a pipe, a socket or a terminal. Against a real
// audio server of the test's own, recorded from its monitor.

#include "highscore/nonregularfiles.h"
#include "sound/sdlsound.h"
#include "sound/synthesis.h"
#include "sound/wavefile.h"
#include "support/audio/monitorrecording.h"
#include "support/audio/privatepulse.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include <unistd.h>

Q_DECLARE_METATYPE(NonRegular)

namespace {

// A tone loud from its first sample to its last, so what is heard of it is
// its length, and of a length no default sound has.
constexpr double kOwnSoundSeconds = 0.8;
PcmSound ownSound()
{
    return synthesise({kOwnSoundSeconds, 440, 440, {1.0, 0.0, 0.0}, 0.0, 0.0, 0.5, 0.001, 1.0, 0.001});
}

}  // namespace

class SoundFileKindsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderWhoseNameIsNotUtf8PlaysItsOwnSound();
    void whatIsNotARegularFileGivesTheDefaultSound_data();
    void whatIsNotARegularFileGivesTheDefaultSound();

private:
    // How long the sound that `file` gives was heard, in ms (0: nothing).
    double heardMs(const QString &file);

    QTemporaryDir m_dir;
    PrivatePulse m_server;
    MonitorRecording m_recording;
};

void SoundFileKindsTest::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.becomeDefaultForThisProcess();
    QVERIFY2(m_recording.start(m_server.address(), PrivatePulse::monitorSource(), &error),
             qPrintable(error));
}

double SoundFileKindsTest::heardMs(const QString &file)
{
    SdlSound sound;
    sound.prepare({file});
    const std::size_t from = m_recording.sampleCount();
    ::alarm(20);  // a sound that waits on its file ends the test as a failure, not a hang
    sound.playToEnd(file);
    ::alarm(0);
    if (!m_recording.waitUntilRecorded(std::chrono::steady_clock::now() + std::chrono::milliseconds(150)))
        return -1;
    const std::optional<HeardSpan> span = heardSpan(m_recording.samples(), from);
    return span ? milliseconds(span->length()) : 0.0;
}

// Old archives unpack folder names in Shift-JIS (日本語 here); the game's
// SHOOT.WAV in such a folder is found by its relative name.
void SoundFileKindsTest::folderWhoseNameIsNotUtf8PlaysItsOwnSound()
{
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/\x93\xfa\x96\x7b\x8c\xea";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const QByteArray wave = waveFileBytes(ownSound());
    QFile file;
    const int fd = ::open((folder + "/SHOOT.WAV").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(file.write(wave), qint64(wave.size()));
    file.close();

    const QByteArray back = QFile::encodeName(QDir::currentPath());
    QCOMPARE(::chdir(folder.constData()), 0);
    const double heard = heardMs(QStringLiteral("SHOOT.WAV"));
    QCOMPARE(::chdir(back.constData()), 0);
    std::filesystem::remove_all(std::filesystem::path(folder.toStdString()));

    // The default sounds are far shorter (0.15 s and less); a loaded machine
    // may stretch what is heard with a stall, never shorten it.
    QVERIFY2(heard > kOwnSoundSeconds * 1000 - 30,
             qPrintable(QStringLiteral("heard %1 ms, not the folder's own sound").arg(heard)));
}

void SoundFileKindsTest::whatIsNotARegularFileGivesTheDefaultSound_data()
{
    QTest::addColumn<NonRegular>("kind");
    QTest::newRow("a pipe") << NonRegular::Pipe;
    QTest::newRow("a link to a pipe") << NonRegular::LinkToPipe;
    QTest::newRow("a socket") << NonRegular::Socket;
    QTest::newRow("a link to a terminal") << NonRegular::LinkToTerminal;
}

void SoundFileKindsTest::whatIsNotARegularFileGivesTheDefaultSound()
{
    QFETCH(NonRegular, kind);
    const QString file = m_dir.filePath(QStringLiteral("SHOOT.WAV"));
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".pipe"));
    int keepOpen = -1;
    QVERIFY(makeNonRegularFile(kind, file, &keepOpen));
    const double heard = heardMs(file);
    if (keepOpen >= 0)
        ::close(keepOpen);
    QVERIFY2(heard > 50, qPrintable(QStringLiteral("heard %1 ms").arg(heard)));
    QVERIFY2(qAbs(heard - kOwnSoundSeconds * 1000) >= 30, "the default sound is not this long");
}

QTEST_MAIN(SoundFileKindsTest)
#include "tst_soundfilekinds.moc"
