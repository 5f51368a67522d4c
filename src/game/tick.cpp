// The falling character: choosing the next one, and the tick that shows it,
// holds it visible, erases it and moves it down. Also the waits of the game,
// during which the window paints but judges nothing.

#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "app/globals.h"
#include "game/gamerules.h"
#include "platform/inputhold.h"
#include "platform/soundport.h"
#include "platform/timeport.h"
#include "text/shiftjis.h"

#include <QTimer>

namespace {

// The falling character as text: the tick draws and erases it every time,
// and it changes only with the next character.
const QString &shownCharacter(const QByteArray &shiftJis)
{
    static QByteArray converted;
    static QString shown;
    if (shiftJis != converted || shown.isNull()) {
        shown = fromShiftJis(shiftJis);
        converted = shiftJis;
    }
    return shown;
}

}  // namespace

void frmMain::NextCharacter()
{
    picMain->cls();
    hitFlag = false;
    tickCount = 0;
    m_time.seedFromClock();

    currentChar = courseChars[std::size_t(randomIndex(m_time.uniform(), courseCharCount))];
    const QString shown = shownCharacter(currentChar);
    const int column = randomIndex(m_time.uniform(), COLUMN_COUNT);
    picMain->setCurrentX(picMain->textWidth(shown) * column);
    picMain->setCurrentY(picMain->textHeight(shown));
    stepBack = picMain->currentY() / STEP_DIVISOR;
    emit events.characterFell(quint8(currentChar.at(0)), column);
}

void frmMain::Timer1_Timer()
{
    ++tickCount;
    if (tickCount < FALL_TICKS && missCount < MISS_LIMIT && !hitFlag) {
        const QString shown = shownCharacter(currentChar);
        drawX = picMain->currentX();
        drawY = picMain->currentY();
        picMain->print(shown);

        // The character is on screen only while this wait lasts.
        holdInput(visiblePhase(cpuLoopsFor(currentLevel, cpuLoopsLv1, cpuLoopsLv2, cpuLoopsLv3),
                               speedValue, blinkFactor));

        nextX = drawX;
        nextY = picMain->currentY() - stepBack;
        picMain->setForeColor(fieldBackColor);
        picMain->setCurrentX(drawX);
        picMain->setCurrentY(drawY);
        picMain->print(shown);
        picMain->setForeColor(charColor);
        picMain->setCurrentX(nextX);
        picMain->setCurrentY(nextY);
    } else {
        emit events.characterLanded(int(tickCount));
        if (tickCount == FALL_TICKS && soundOn)
            PlayWave(crashSoundFile, 0);
        // Closed during the landing sound: the program is ending, as it would
        // have between waits, with no message and no ranking entry to answer.
        if (isHidden()) {
            Timer1->stop();
            gameRunning = false;
            return;
        }
        endSequence();
    }
}

void frmMain::startTicks()
{
    // The schedule starts before the timer does: Qt reckons the timer's
    // timeouts from its own start on the same monotonic clock, so none of
    // them comes before the due time it answers.
    m_tickSchedule.start(m_time.now(), std::chrono::milliseconds(Timer1->interval()));
    Timer1->start();
}

void frmMain::timer1Elapsed()
{
    // Timer1 only wakes the game; the schedule says whether a tick is due.
    // Inside a wait nothing runs (its end looks at the schedule), and a tick
    // already queued by a wait's end runs after the keys that wait held.
    if (m_holding || m_pendingTickQueued)
        return;
    runDueTick();
}

void frmMain::runDueTick()
{
    InputHold::deliverHeld();
    // A key may have ended the game, or started a wait that queued the tick
    // again from its end.
    if (m_holding || m_pendingTickQueued || !Timer1->isActive()
        || !m_tickSchedule.isDue(m_time.now()))
        return;
    runTick();
}

void frmMain::runTick()
{
    m_tickSchedule.take(m_time.now());
    Timer1_Timer();
}

void frmMain::holdInput(std::chrono::nanoseconds duration)
{
    beginHold();
    m_time.holdInput(duration);
    endHold();
}

void frmMain::playHeld(const QString &fileName)
{
    beginHold();
    m_sound.playToEnd(fileName);
    endHold();
}

void frmMain::beginHold()
{
    m_holding = true;
}

void frmMain::endHold()
{
    m_holding = false;
    // Qt drops the timeouts that come while their own handler waits, and
    // one that came during another wait found the game holding: either way
    // the tick that fell due runs right after the wait, once the held keys
    // have been judged. Both happen from the event loop, after the tick that
    // waited has returned: a hit judged inside it would have its new
    // character's place overwritten by that tick's erase step. Where the
    // visible time reaches the period every wait ends with a tick due, so
    // the keys must come first or none would ever be judged.
    if (!Timer1->isActive() || !m_tickSchedule.isDue(m_time.now()) || m_pendingTickQueued)
        return;
    m_pendingTickQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_pendingTickQueued = false;
        if (m_holding)
            return;  // this wait's own end queues the tick again
        runDueTick();
    });
}
