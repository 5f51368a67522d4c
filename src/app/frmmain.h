#pragma once

#include "course/courses.h"
#include "game/gameevents.h"
#include "game/tickschedule.h"
#include "highscore/highscoretable.h"

#include <QColor>
#include <QMainWindow>

#include <array>
#include <chrono>
#include <memory>

class ClickLabel;
class ClientArea;
class Dialogs;
class PictureBox;
class SoundPort;
class TimePort;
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
    // the caller shows it. The window asks the player through `dialogs`,
    // takes dates, chance and its waits from `time` and plays through `sound`.
    frmMain(Dialogs &dialogs, TimePort &time, SoundPort &sound, QWidget *parent = nullptr);
    // The same, announcing what happens through `events`: what is subscribed
    // to them before the window is built hears the start-up set-ups too.
    frmMain(GameEvents &events, Dialogs &dialogs, TimePort &time, SoundPort &sound,
            QWidget *parent = nullptr);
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
    void setKeyPreview(bool on);

    // The button Enter presses while no other button has the focus.
    QPushButton *defaultButton() const { return m_defaultButton; }

    // The colour the background-colour dialog opens with.
    QColor colorDialogColor() const { return m_colorDialogColor; }

    // ---- The game ---------------------------------------------------------
    // What the handlers announce; app/gamewiring.cpp subscribes the rest.
    GameEvents &events;
    void cmdStart_Click();
    void ResetGameCounters();
    void NextCharacter();
    void Timer1_Timer();
    void ShowGameOverMessage();
    void EndGame();
    // keyAscii: in, the code typed; out, what the focused control receives (0: consumed).
    void Form_KeyPress(qint16 &keyAscii);
    void Form_KeyDown(qint16 keyCode, qint16 shiftState);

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

    // ---- High scores ------------------------------------------------------
    void LoadHighScoreTable();
    // The window goes on with `table`: shown, entered into, and its tenth
    // score the one to beat.
    void takeRanking(const HighScoreTable &table);
    void SaveHighScoreTable();
    void ResetHighScoreFile();
    void EnterRanking();
    void mnuHighScore_Click();
    void DrawHighScoreTable();
    void mnuMakeHSDataFile_Click();
    void mnuPrintHSDataFile_Click();

    // ---- Sound and file choice --------------------------------------------
    // Plays a wave file to its end when sound is on (flags 0: synchronously).
    void PlayWave(const QString &fileName, qint16 flags);
    void mnuSoundMode_Click();
    void mnuOpenHSDataFile_Click();
    void mnuOpenSoundFile_Click();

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
    QByteArray currentChar;  // one Shift-JIS byte
    double stepBack = 0, drawX = 0, drawY = 0, nextX = 0, nextY = 0;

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
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    void tellSaveFailure(const QString &reason);

    // Every wait of the game goes through here: a tick never runs inside a
    // wait, and one that fell due meanwhile runs once right after it.
    void holdInput(std::chrono::nanoseconds duration);
    void playHeld(const QString &fileName);
    // Stops the tick, tells the player the game is over and ends it.
    void endSequence();
    void beginHold();
    void endHold();
    // Timer1 at the interval of the game, with the schedule its ticks keep.
    void startTicks();
    void timer1Elapsed();
    void runDueTick();
    void runTick();
    bool previewKey(QKeyEvent *event);

    std::unique_ptr<GameEvents> m_ownEvents;  // when the caller gave none
    Dialogs &m_dialogs;
    TimePort &m_time;
    SoundPort &m_sound;
    QString m_unreadableHsFile;  // the ranking file last loaded, if it could not be read
    bool m_holding = false;
    bool m_pendingTickQueued = false;
    TickSchedule m_tickSchedule;
    ClientArea *m_client = nullptr;
    QPushButton *m_defaultButton = nullptr;
    bool m_keyPreview = false;
    bool m_centredAfterShow = false;
    QColor m_colorDialogColor;
};
