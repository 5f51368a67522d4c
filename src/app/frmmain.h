#pragma once

#include "course/courses.h"
#include "highscore/highscoretable.h"

#include <QColor>
#include <QMainWindow>

#include <array>

class ClickLabel;
class Dialogs;
class PictureBox;
class QAction;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;

// The main window: the play field, the score panel, the course and level, the
// start and quit buttons, the four speed sliders and the menu bar. It owns the
// state of the game, and its handlers carry the names of the events they
// answer (control_Event). Procedures that belong to one subsystem are defined
// in that subsystem's folder.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window with every control at its place and runs Form_Load;
    // the caller shows it.
    explicit frmMain(Dialogs &dialogs, QWidget *parent = nullptr);
    ~frmMain() override;

    // ---- Start-up ---------------------------------------------------------
    void Form_Load();

    // ---- Shell: availability, quit, About, background colour --------------
    void ToggleCommandAvailability();
    void cmdQuit_Click();
    void mnuQuit_Click();
    void mnuStart_Click();
    void mnuAbout_Click();
    void mnuChangeBackColor_Click();

    // The window colour behind the transparent labels.
    QColor backColor() const;
    void setBackColor(const QColor &color);

    // While on, the window's key handlers see every key before the focused control.
    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    // The button Enter presses while no other button has the focus.
    QPushButton *defaultButton() const { return m_defaultButton; }

    // The colour the background-colour dialog opens with.
    QColor colorDialogColor() const { return m_colorDialogColor; }

    // ---- Courses ----------------------------------------------------------
    void CourseSetUpA();
    void CourseSetUpK();
    void CourseSetUpT();
    void mnuCourseA_Click();
    void mnuCourseK_Click();
    void mnuCourseT_Click();
    void lblCourse_Click();

    // ---- Levels and speed sliders -----------------------------------------
    void LevelSetUp1();
    void LevelSetUp2();
    void LevelSetUp3();
    void mnuLevel1_Click();
    void mnuLevel2_Click();
    void mnuLevel3_Click();
    void lblLevel_Click();
    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();
    void HScroll4_Change();

    // ---- High-score files -------------------------------------------------
    void LoadHighScoreTable();
    void SaveHighScoreTable();
    void ResetHighScoreFile();

    // ---- Controls ---------------------------------------------------------
    ClickLabel *lblSP, *lblSPF, *lblSPS;
    ClickLabel *lblVB, *lblVBN, *lblVBX;
    ClickLabel *lblVS, *lblVSX, *lblVSN;
    ClickLabel *lblCPU, *lblCPUN, *lblCPUX;
    ClickLabel *lblSc, *lblScore, *lblBe, *lblBestScore, *lblMi, *lblMiss;
    ClickLabel *lblLevel, *lblCourse;
    QScrollBar *HScroll1, *HScroll2, *HScroll3, *HScroll4;
    PictureBox *picMain, *picHighScore;
    QPushButton *cmdStart, *cmdQuit;
    QTimer *Timer1;

    QMenu *mnuMain, *mnuZOVMode, *mnuCourse, *mnuLevel, *mnuSetting, *mnuHelp;
    QAction *mnuStart, *mnuSPBar1, *mnuSaveSetting;
    QAction *mnuChangeColor, *mnuChangeFont, *mnuOpenSoundFile, *mnuOpenHSDataFile,
        *mnuPrintHSDataFile, *mnuMakeHSDataFile;
    QAction *mnuSPBar2, *mnuQuit;
    QAction *mnuCourseA, *mnuCourseK, *mnuCourseT;
    QAction *mnuLevel1, *mnuLevel2, *mnuLevel3;
    QAction *mnuStandardMode, *mnuExpertMode, *mnuSPBar3, *mnuExpert1, *mnuExpert2,
        *mnuExpert3, *mnuSPBar4, *mnuSoundMode, *mnuHighScore, *mnuChangeBackColor;
    QAction *mnuHowToPlay, *mnuSPBar5, *mnuAbout;

    // ---- Window state -----------------------------------------------------
    qint16 currentCourse = 0;
    qint16 currentLevel = 0;

    // The current course's characters, 1-based (element 0 is unused). Elements
    // past courseCharCount keep what an earlier, larger course left there.
    std::array<QByteArray, COURSE_CHARS_SIZE + 1> courseChars;
    qint16 courseCharCount = 0;
    qint16 courseFirstCode = 0;
    qint16 courseLastCode = 0;

    qint16 speedValue = 0;
    qint16 blinkFactor = 0;
    qint16 timerDivisor = 0;
    qint16 cpuLoopsLv1 = 0, cpuLoopsLv2 = 0, cpuLoopsLv3 = 0;

    bool gameRunning = false;
    qint16 score = 0;
    qint16 missCount = 0;
    qint16 tickCount = 0;
    bool hitFlag = false;
    QByteArray currentChar;

    qint16 bestScore = 0;
    qint16 bestScoreA1 = 0, bestScoreA2 = 0, bestScoreA3 = 0;
    qint16 bestScoreK1 = 0, bestScoreK2 = 0, bestScoreK3 = 0;
    qint16 bestScoreT1 = 0, bestScoreT2 = 0, bestScoreT3 = 0;

    QString hsFileA1, hsFileA2, hsFileA3;
    QString hsFileK1, hsFileK2, hsFileK3;
    QString hsFileT1, hsFileT2, hsFileT3;
    QString hsFileName;
    HighScoreTable hsTable;
    HighScoreEntries hsNewTable;
    qint16 lowestRankedScore = 0;

    bool highScoreShown = false;

    QColor fieldBackColor;
    QColor tableBackColor;
    QColor charColor;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Where one course and level keeps its best score and its file name.
    struct CourseLevelSlot
    {
        qint16 frmMain::*bestScore;
        QString frmMain::*fileName;
    };
    // The slot of a course and level; nullptr when either is none of the three.
    static const CourseLevelSlot *slotFor(qint16 course, qint16 level);

    void createControls();
    void createMenus();
    void connectHandlers();
    void centreOnScreen();
    void setDefaultButton(QPushButton *button);
    void focusMoved(QWidget *before, QWidget *now);

    void courseSetUp(const CourseInfo &course);
    void levelSetUp(qint16 level);
    void showCounters();
    HighScoreTable defaultTableOfCurrent() const;
    void writeHighScoreTable();

    Dialogs &m_dialogs;
    QWidget *m_client = nullptr;
    QPushButton *m_defaultButton = nullptr;
    bool m_keyPreview = false;
    bool m_centredAfterShow = false;
    QColor m_colorDialogColor;
};
