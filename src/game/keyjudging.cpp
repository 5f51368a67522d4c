// The judging of typed keys during a game, and the key preview through which
// the window sees every key before the focused control.

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "app/globals.h"
#include "game/gamerules.h"
#include "game/keymapping.h"
#include "game/typedkey.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QWindow>

namespace {

// Opens the menu of the bar whose access key `event` is (Alt and a letter).
// The bar's own shortcuts take such a key as it is typed; one typed during a
// wait is held and handed on after it as a plain key press, past them.
bool openMenuOfAccessKey(QMenuBar *bar, const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier)
        return false;
    const QKeySequence typed(QKeyCombination(modifiers, Qt::Key(event->key())));
    for (QAction *action : bar->actions()) {
        if (!action->isVisible() || !action->isEnabled() || !action->menu())
            continue;
        if (QKeySequence::mnemonic(action->text()) == typed) {
            bar->setActiveAction(action);
            return true;
        }
    }
    return false;
}

}  // namespace

void frmMain::setKeyPreview(bool on)
{
    m_keyPreview = on;
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Keys reach the top-level window once, before it hands them to the
    // focused control: the place to preview them.
    if (m_keyPreview && event->type() == QEvent::KeyPress && watched == windowHandle())
        return previewKey(static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::previewKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    Form_KeyDown(keyDownCode(event->key()), qint16(modifiers & Qt::ShiftModifier ? 1 : 0));

    // During a game every key is the game's: none moves the focus, presses
    // the default button or works a control behind the judging.
    const bool gameKey = gameRunning;
    // Alt and Meta chords type no character: they belong to the menus.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return openMenuOfAccessKey(menuBar(), event) || gameKey;

    bool consumed = gameKey;
    for (const qint16 code : typedCodes(typedKeyOf(*event), currentCourse)) {
        qint16 keyAscii = code;
        Form_KeyPress(keyAscii);
        if (keyAscii == 0)
            consumed = true;
    }
    return consumed;
}

void frmMain::Form_KeyPress(qint16 &keyAscii)
{
    if (!gameRunning)
        return;

    const qint16 fallingCode = currentChar.isEmpty() ? 0 : qint16(quint8(currentChar.at(0)));
    const KeyJudgement judged = judgeKey(keyAscii, currentCourse == COURSE_A, courseFirstCode,
                                         courseLastCode, fallingCode);
    keyAscii = judged.keyAscii;
    emit events.keyJudged(judged.keyAscii, fallingCode, judged.verdict);
    switch (judged.verdict) {
    case KeyVerdict::Ignored:
        break;
    case KeyVerdict::Hit:
        hitFlag = true;
        score = raisedScore(score);
        lblScore->setText(QString::number(score));
        if (soundOn)
            PlayWave(hitSoundFile, 0);
        NextCharacter();
        break;
    case KeyVerdict::Miss:
        hitFlag = false;
        ++missCount;
        lblMiss->setText(QString::number(missCount));
        break;
    }

    if (missCount == MISS_LIMIT)
        endSequence();
}

void frmMain::Form_KeyDown(qint16 keyCode, qint16)
{
    if (picHighScore->isHidden() || keyCode != KEY_ESCAPE)
        return;
    mnuHighScore->setChecked(false);
    picHighScore->setVisible(false);
    ToggleCommandAvailability();
    highScoreShown = false;
    setKeyPreview(false);
}
