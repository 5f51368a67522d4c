// One game from the start button to its end: the counters, the end-of-game
// message and the game-over processing.

#include "app/controls/clicklabel.h"
#include "app/frmmain.h"
#include "course/levels.h"
#include "game/gamerules.h"
#include "course/speed.h"
#include "platform/dialogs.h"
#include "platform/timeport.h"

#include <QScrollBar>
#include <QTimer>

namespace {
const QChar CR(13);
}

void frmMain::cmdStart_Click()
{
    gameRunning = true;
    ToggleCommandAvailability();
    // Precise: a coarse timer may be 5 % off, and the tick is the game's pace.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(tickIntervalMs(speedValue, timerDivisor));
    startTicks();
    emit events.gameStarted(int(currentCourse), int(currentLevel), Timer1->interval());
    ResetGameCounters();
    NextCharacter();
    setKeyPreview(true);
}

void frmMain::ResetGameCounters()
{
    speedValue = static_cast<qint16>(HScroll1->value());
    hitFlag = false;
    tickCount = 0;
    missCount = 0;
    score = 0;
    showCounters();
}

void frmMain::ShowGameOverMessage()
{
    QString text = CR + QStringLiteral("       残念でした！！") + CR;
    text += CR + QStringLiteral("もう１度挑戦しましょう") + CR;
    if (score > lowestRankedScore) {
        text += CR + QStringLiteral("ハイスコア ランキング") + CR;
        text += QStringLiteral("に 記録が登録されます");
    }
    m_dialogs.messageBox(text, QStringLiteral("ゲーム終了"), Dialogs::Buttons::Ok);
}

void frmMain::EndGame()
{
    emit events.gameEnded(int(score), int(missCount),
                          missCount >= MISS_LIMIT ? GameEnd::TenthMiss : GameEnd::Landed);
    setKeyPreview(false);
    if (score > bestScore) {
        bestScore = score;
        lblBestScore->setText(QString::number(bestScore));
        // By level first; a course that is none of the first two counts as the ten-key one.
        const qint16 course = currentCourse == COURSE_A || currentCourse == COURSE_K ? currentCourse
                                                                                     : COURSE_T;
        if (const CourseLevelSlot *slot = slotFor(course, currentLevel))
            this->*slot->bestScore = bestScore;
    }
    if (score > lowestRankedScore)
        EnterRanking();
    gameRunning = false;
    ToggleCommandAvailability();
}

void frmMain::endSequence()
{
    Timer1->stop();
    ShowGameOverMessage();
    EndGame();
}
