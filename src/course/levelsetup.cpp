// The level set-ups of the main window and the change handlers of the four
// speed sliders: one routine, three named entries.

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "course/levels.h"
#include "course/speed.h"

#include <QAction>
#include <QScrollBar>

void frmMain::LevelSetUp1() { levelSetUp(LEVEL_1); }
void frmMain::LevelSetUp2() { levelSetUp(LEVEL_2); }
void frmMain::LevelSetUp3() { levelSetUp(LEVEL_3); }

void frmMain::mnuLevel1_Click() { LevelSetUp1(); }
void frmMain::mnuLevel2_Click() { LevelSetUp2(); }
void frmMain::mnuLevel3_Click() { LevelSetUp3(); }

void frmMain::lblLevel_Click()
{
    switch (nextLevel(currentLevel)) {
    case LEVEL_1: LevelSetUp1(); break;
    case LEVEL_2: LevelSetUp2(); break;
    case LEVEL_3: LevelSetUp3(); break;
    default: break;
    }
}

namespace {

// Minimum first, then maximum, then value: each assignment that moves the
// value runs the slider's change handler on the way.
void applyRange(QScrollBar *slider, const SliderRange &range)
{
    slider->setMinimum(range.min);
    slider->setMaximum(range.max);
    slider->setValue(range.start);
}

}  // namespace

void frmMain::levelSetUp(qint16 level)
{
    const LevelInfo &info = *levelInfo(level);

    mnuLevel1->setChecked(info.id == LEVEL_1);
    mnuLevel2->setChecked(info.id == LEVEL_2);
    mnuLevel3->setChecked(info.id == LEVEL_3);

    // Set first, so that the CPU slider's handler already writes this level's variable.
    currentLevel = info.id;
    lblLevel->setText(QString::fromUtf8(info.name));

    const QColor colour = QColor::fromRgb(info.colour);
    QPalette levelPalette = lblLevel->palette();
    levelPalette.setColor(QPalette::WindowText, colour);
    lblLevel->setPalette(levelPalette);
    picHighScore->setForeColor(colour);
    charColor = colour;
    picMain->setForeColor(charColor);

    // The explicit reads after each range make the result independent of the
    // change events the assignments ran in between.
    applyRange(HScroll1, info.speed);
    speedValue = static_cast<qint16>(HScroll1->value());
    applyRange(HScroll2, info.blink);
    blinkFactor = blinkFactorFor(HScroll2->value());
    applyRange(HScroll3, info.timer);
    timerDivisor = static_cast<qint16>(HScroll3->value());
    applyRange(HScroll4, info.cpu);
    HScroll4_Change();

    if (const CourseLevelSlot *slot = slotFor(currentCourse, currentLevel)) {
        bestScore = this->*slot->bestScore;
        hsFileName = this->*slot->fileName;
    }

    missCount = 0;
    score = 0;
    showCounters();
    LoadHighScoreTable();
    emit events.courseSetUp(int(currentCourse), int(currentLevel));
}

void frmMain::HScroll1_Change()
{
    speedValue = static_cast<qint16>(HScroll1->value());
}

void frmMain::HScroll2_Change()
{
    blinkFactor = blinkFactorFor(HScroll2->value());
}

void frmMain::HScroll3_Change()
{
    timerDivisor = static_cast<qint16>(HScroll3->value());
}

void frmMain::HScroll4_Change()
{
    const auto value = static_cast<qint16>(HScroll4->value());
    switch (currentLevel) {
    case LEVEL_1: cpuLoopsLv1 = value; break;
    case LEVEL_2: cpuLoopsLv2 = value; break;
    case LEVEL_3: cpuLoopsLv3 = value; break;
    default: break;
    }
}
