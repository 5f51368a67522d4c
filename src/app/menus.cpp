// The menu bar of the main window and the wiring of every handler.

#include "app/controls/clicklabel.h"
#include "app/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Appends at the end of the menu, so the order of calls is the order on screen. The menu owns the
// action. An entry is checkable only when the caller asks for it, and connectHandlers relies on
// that flag to decide whether a click has to be undone.
QAction *addEntry(QMenu *menu, const char *name, const QString &caption, bool checkable = false)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

// A separator is an action as well, so it takes an object name the same way an entry does.
QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// Makes the menu but shows it nowhere: the caller still has to add it to the bar or to another
// menu. The parent given here owns it.
QMenu *addMenu(QWidget *parent, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu and the action that stands for it share one name, so a lookup by name has to ask
    // for the type as well, QMenu or QAction.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

// Builds five menus for the bar, from left to right, and one submenu inside the first. It has to
// run before connectHandlers, which connects the actions stored in the members here.
void frmMain::createMenus()
{
    QMenuBar *bar = menuBar();

    mnuMain = addMenu(this, "mnuMain", QStringLiteral("ファイル(&F)"));
    mnuStart = addEntry(mnuMain, "mnuStart", QStringLiteral("開始(&S)"));
    mnuSPBar1 = addSeparator(mnuMain, "mnuSPBar1");
    mnuSaveSetting = addEntry(mnuMain, "mnuSaveSetting", QStringLiteral("設定を保存"));
    mnuZOVMode = addMenu(this, "mnuZOVMode", QStringLiteral("ZOV Mode(&V)"));
    // Added between the entries before and after it, which fixes the submenu's place in mnuMain.
    // Its own entries can follow later, as they go to mnuZOVMode.
    mnuMain->addMenu(mnuZOVMode);
    mnuChangeColor = addEntry(mnuZOVMode, "mnuChangeColor", QStringLiteral("画面の表示色と背景色変更(&C)"));
    mnuChangeFont = addEntry(mnuZOVMode, "mnuChangeFont", QStringLiteral("練習用文字フォントの変更(&F)"));
    mnuOpenSoundFile = addEntry(mnuZOVMode, "mnuOpenSoundFile", QStringLiteral("サウンドファイルの指定(&S)"));
    mnuOpenHSDataFile = addEntry(mnuZOVMode, "mnuOpenHSDataFile", QStringLiteral("ハイスコアファイルの指定(&H)"));
    mnuPrintHSDataFile = addEntry(mnuZOVMode, "mnuPrintHSDataFile", QStringLiteral("ハイスコアファイルの印刷(&P)"));
    mnuMakeHSDataFile = addEntry(mnuZOVMode, "mnuMakeHSDataFile", QStringLiteral("ハイスコアをDefaultに戻す(&N)"));
    mnuSPBar2 = addSeparator(mnuMain, "mnuSPBar2");
    mnuQuit = addEntry(mnuMain, "mnuQuit", QStringLiteral("終了(&X)"));
    bar->addMenu(mnuMain);

    mnuCourse = addMenu(this, "mnuCourse", QStringLiteral("コース(&C)"));
    // No QActionGroup ties these checkable entries together, so Qt does not clear one mark when
    // another is set. Keeping a single mark is up to the code that calls setChecked.
    mnuCourseA = addEntry(mnuCourse, "mnuCourseA", QStringLiteral("アルファベット(&A)"), true);
    mnuCourseK = addEntry(mnuCourse, "mnuCourseK", QStringLiteral("カタカナ(&K)"), true);
    mnuCourseT = addEntry(mnuCourse, "mnuCourseT", QStringLiteral("テンキー(&T)"), true);
    bar->addMenu(mnuCourse);

    mnuLevel = addMenu(this, "mnuLevel", QStringLiteral("レベル(&L)"));
    mnuLevel1 = addEntry(mnuLevel, "mnuLevel1", QStringLiteral("初級(&A)"), true);
    mnuLevel2 = addEntry(mnuLevel, "mnuLevel2", QStringLiteral("中級(&B)"), true);
    mnuLevel3 = addEntry(mnuLevel, "mnuLevel3", QStringLiteral("上級(&C)"), true);
    bar->addMenu(mnuLevel);

    mnuSetting = addMenu(this, "mnuSetting", QStringLiteral("設定(&M)"));
    mnuStandardMode = addEntry(mnuSetting, "mnuStandardMode", QStringLiteral("スタンダード モード(&D)"), true);
    mnuExpertMode = addEntry(mnuSetting, "mnuExpertMode", QStringLiteral("エクスパート モード(&E)"), true);
    mnuSPBar3 = addSeparator(mnuSetting, "mnuSPBar3");
    mnuExpert1 = addEntry(mnuSetting, "mnuExpert1", QStringLiteral("練習する文字数"), true);
    mnuExpert2 = addEntry(mnuSetting, "mnuExpert2", QStringLiteral("同時出現文字数"), true);
    mnuExpert3 = addEntry(mnuSetting, "mnuExpert3", QStringLiteral("文字種グループ"), true);
    mnuSPBar4 = addSeparator(mnuSetting, "mnuSPBar4");
    mnuSoundMode = addEntry(mnuSetting, "mnuSoundMode", QStringLiteral("サウンド(&S)"), true);
    mnuHighScore = addEntry(mnuSetting, "mnuHighScore", QStringLiteral("ハイスコア(&H)"), true);
    mnuChangeBackColor = addEntry(mnuSetting, "mnuChangeBackColor", QStringLiteral("画面全体の背景色(&C)"));
    bar->addMenu(mnuSetting);

    mnuHelp = addMenu(this, "mnuHelp", QStringLiteral("ヘルプ(&H)"));
    mnuHowToPlay = addEntry(mnuHelp, "mnuHowToPlay", QStringLiteral("How to Play(&P)"));
    mnuSPBar5 = addSeparator(mnuHelp, "mnuSPBar5");
    mnuAbout = addEntry(mnuHelp, "mnuAbout", QStringLiteral("バージョン情報(&A)..."));
    bar->addMenu(mnuHelp);

    // The sound mark is set in the design; start-up clears it.
    mnuSoundMode->setChecked(true);
}

// Needs the menus, buttons, labels, sliders and timer to exist already. Call it once per window:
// the connections are not unique ones, so a second call would run each handler twice for one
// click.
void frmMain::connectHandlers()
{
    // A menu entry's check mark changes only when its handler says so: undo
    // the toggle Qt makes on a click before the handler runs.
    const auto onClick = [this](QAction *action, void (frmMain::*handler)()) {
        // Qt has already flipped the mark when triggered arrives. With the mark on, a click turns
        // it off, setChecked turns it on again, and the handler starts from the state before the
        // click. setChecked emits toggled but not triggered, so neither this undo nor a mark set
        // by the program runs a handler. The action and the handler are captured by value because
        // onClick has returned long before the click.
        connect(action, &QAction::triggered, this, [this, action, handler] {
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            (this->*handler)();
        });
    };
    onClick(mnuStart, &frmMain::mnuStart_Click);
    onClick(mnuQuit, &frmMain::mnuQuit_Click);
    onClick(mnuCourseA, &frmMain::mnuCourseA_Click);
    onClick(mnuCourseK, &frmMain::mnuCourseK_Click);
    onClick(mnuCourseT, &frmMain::mnuCourseT_Click);
    onClick(mnuLevel1, &frmMain::mnuLevel1_Click);
    onClick(mnuLevel2, &frmMain::mnuLevel2_Click);
    onClick(mnuLevel3, &frmMain::mnuLevel3_Click);
    onClick(mnuChangeBackColor, &frmMain::mnuChangeBackColor_Click);
    onClick(mnuAbout, &frmMain::mnuAbout_Click);
    onClick(mnuSoundMode, &frmMain::mnuSoundMode_Click);
    onClick(mnuHighScore, &frmMain::mnuHighScore_Click);
    // This entry and the three after it are not checkable, so for them the undo step is skipped
    // and the click goes straight to the handler.
    onClick(mnuMakeHSDataFile, &frmMain::mnuMakeHSDataFile_Click);
    onClick(mnuPrintHSDataFile, &frmMain::mnuPrintHSDataFile_Click);
    onClick(mnuOpenSoundFile, &frmMain::mnuOpenSoundFile_Click);
    onClick(mnuOpenHSDataFile, &frmMain::mnuOpenHSDataFile_Click);

    // Undone first thing in ~frmMain: the focus still moves while the window is torn down.
    connect(qApp, &QApplication::focusChanged, this, &frmMain::focusMoved);
    connect(cmdQuit, &QPushButton::clicked, this, &frmMain::cmdQuit_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmMain::cmdStart_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMain::timer1Elapsed);
    // The two labels act as buttons through their own clicked signal. They have no check mark, so
    // they connect directly, without onClick.
    connect(lblCourse, &ClickLabel::clicked, this, &frmMain::lblCourse_Click);
    connect(lblLevel, &ClickLabel::clicked, this, &frmMain::lblLevel_Click);
    // Every change of a slider's value runs its handler, whether the player
    // moved it or a new range or value was assigned by the program.
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmMain::HScroll1_Change);
    // A slider assigned the value it already has emits nothing, so its handler does not run then.
    // When the value does change, the handler runs inside the assigning call, before the next
    // statement of the caller.
    connect(HScroll2, &QScrollBar::valueChanged, this, &frmMain::HScroll2_Change);
    connect(HScroll3, &QScrollBar::valueChanged, this, &frmMain::HScroll3_Change);
    connect(HScroll4, &QScrollBar::valueChanged, this, &frmMain::HScroll4_Change);
}
