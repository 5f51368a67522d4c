// The sound menu entry and PlayWave on the scripted ports: the check mark is
// soundOn, switching on gets both sounds ready, and nothing is asked of the
// sound port while sound is off; a window closed during the landing sound
// ends the game without a box.

#include "app/frmmain.h"
#include "app/globals.h"
#include "game/gamerules.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QFileInfo>
#include <QTimer>
#include <QTest>

#include <memory>

class SoundToggleTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void menuEntrySwitchesSoundOnAndOff_data();
    void menuEntrySwitchesSoundOnAndOff();
    void switchingOnPreparesTheFilesNamedThen();
    void windowClosedDuringTheLandingSoundAsksNothing();

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

void SoundToggleTest::menuEntrySwitchesSoundOnAndOff_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("prepares");

    QTest::newRow("start-up: silent") << 0 << false << 0;
    QTest::newRow("once: on") << 1 << true << 1;
    QTest::newRow("twice: silent again") << 2 << false << 1;
    QTest::newRow("three times: on, ready again") << 3 << true << 2;
}

void SoundToggleTest::menuEntrySwitchesSoundOnAndOff()
{
    QFETCH(int, clicks);
    QFETCH(bool, on);
    QFETCH(int, prepares);
    frmMain &w = m_fixture->window;
    ScriptedSound &sound = m_fixture->sound;

    for (int i = 0; i < clicks; ++i)
        w.mnuSoundMode->trigger();

    QCOMPARE(w.mnuSoundMode->isChecked(), on);
    QCOMPARE(soundOn, on);
    QCOMPARE(sound.prepared.size(), prepares);
    for (const QStringList &files : std::as_const(sound.prepared))
        QCOMPARE(files, QStringList({QStringLiteral("SHOOT.WAV"), QStringLiteral("CRASH.WAV")}));

    // A hit and a landing reach the port only while sound is on.
    w.PlayWave(hitSoundFile, 0);
    w.PlayWave(crashSoundFile, 0);
    const QStringList played =
        on ? QStringList({QStringLiteral("SHOOT.WAV"), QStringLiteral("CRASH.WAV")}) : QStringList();
    QCOMPARE(sound.played, played);
}

// Files chosen before sound is switched on are the ones got ready and played.
void SoundToggleTest::switchingOnPreparesTheFilesNamedThen()
{
    frmMain &w = m_fixture->window;
    ScriptedSound &sound = m_fixture->sound;
    hitSoundFile = QStringLiteral("/sounds/pop.wav");
    crashSoundFile = QStringLiteral("/sounds/thump.wav");

    w.mnuSoundMode->trigger();
    w.PlayWave(crashSoundFile, 0);

    QCOMPARE(sound.prepared, QList<QStringList>({{hitSoundFile, crashSoundFile}}));
    QCOMPARE(sound.played, QStringList({QStringLiteral("/sounds/thump.wav")}));
}

// A close during the landing sound ends the program: no message and no name
// box open on the way out, and no ranking entry is made under the default name.
void SoundToggleTest::windowClosedDuringTheLandingSoundAsksNothing()
{
    frmMain &w = m_fixture->window;
    ScriptedSound &sound = m_fixture->sound;
    ScriptedDialogs &dialogs = m_fixture->dialogs;
    w.show();
    w.mnuSoundMode->trigger();
    w.cmdStart_Click();
    w.score = 5000;  // enough for the ranking
    sound.whilePlaying = [&w](const QString &file) {
        if (file == crashSoundFile)
            w.close();
    };
    w.tickCount = FALL_TICKS - 1;

    w.Timer1_Timer();

    QCOMPARE(sound.played, QStringList({crashSoundFile}));
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(!w.Timer1->isActive());
    QVERIFY(!w.gameRunning);
    QVERIFY(!QFileInfo::exists(m_fixture->dir.filePath(w.hsFileName)));
}

QTEST_MAIN(SoundToggleTest)
#include "tst_soundtoggle.moc"
