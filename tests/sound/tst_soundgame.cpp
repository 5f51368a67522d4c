// A game with sound on, played on the real sound path, whose audio server is
// killed half-way: no crash, no hang, every key still judged and the game
// ends as it should.

#include "app/frmmain.h"
#include "app/globals.h"
#include "sound/sdlsound.h"
#include "support/audio/privatepulse.h"
#include "support/keys.h"
#include "support/scripteddialogs.h"
#include "support/scriptedtime.h"
#include "support/workdir.h"
#include "text/shiftjis.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>

class SoundGameTest : public QObject
{
    Q_OBJECT

private slots:
    void audioServerKilledInTheMiddleOfAGame();
};

void SoundGameTest::audioServerKilledInTheMiddleOfAGame()
{
    PrivatePulse server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    server.becomeDefaultForThisProcess();

    ScopedWorkDir dir;
    ScriptedDialogs dialogs;
    ScriptedTime time;
    SdlSound sound;
    frmMain w(dialogs, time, sound);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.mnuSoundMode->trigger();
    QVERIFY(soundOn);
    QVERIFY(sound.deviceOpen());

    // Hits with the default sound (there is no SHOOT.WAV here), before and
    // after the server dies.
    w.mnuStart->trigger();
    for (int hit = 1; hit <= 6; ++hit) {
        if (hit == 4)
            server.kill();
        QElapsedTimer timer;
        timer.start();
        typeKey(&w, Qt::Key_unknown, fromShiftJis(w.currentChar));
        QCOMPARE(int(w.score), hit);
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QStringLiteral("hit %1 held the game %2 ms")
                                                        .arg(hit).arg(timer.elapsed())));
    }
    // And the landing sound, then the end of the game.
    QElapsedTimer timer;
    timer.start();
    while (w.gameRunning)
        w.Timer1_Timer();
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(int(w.bestScore), 6);
    QCOMPARE(dialogs.shownOf(ScriptedDialogs::Shown::Kind::Message).size(), 1);
    soundOn = false;
}

QTEST_MAIN(SoundGameTest)
#include "tst_soundgame.moc"
