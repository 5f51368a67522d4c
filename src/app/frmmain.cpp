// The main window as designed: its controls, the load handler that gives the
// game its start state, centring and the default button.

#include "app/frmmain.h"

#include "app/centring.h"
#include "app/controls/clicklabel.h"
#include "app/controls/clientarea.h"
#include "app/controls/picturebox.h"
#include "app/fonts.h"
#include "app/globals.h"
#include "app/twips.h"
#include "app/windowdesign.h"
#include "course/levels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace {

const QColor kStartButtonColor(255, 0, 0);
const QColor kPictureBackColor(0, 0, 0);
const QColor kCourseLabelColor(255, 255, 128);
const QColor kWindowColor(64, 128, 128);
const QColor kFirstDialogColor(191, 0, 96);

// The start button is a plain red face with a dark frame, drawn the same on
// every desktop; as the default button it carries a heavier frame.
const char kStartButtonStyle[] =
    "QPushButton { background-color: rgb(255, 0, 0); color: black;"
    " border: 1px solid rgb(96, 0, 0); border-radius: 3px; }"
    "QPushButton:default { border: 2px solid black; }"
    "QPushButton:focus { border: 2px solid black; }"
    "QPushButton:pressed { background-color: rgb(200, 0, 0); }"
    "QPushButton:disabled { background-color: rgb(176, 96, 96); color: rgb(64, 32, 32); }";

}  // namespace

frmMain::frmMain(Dialogs &dialogs, TimePort &time, SoundPort &sound, QWidget *parent)
    : frmMain(*new GameEvents, dialogs, time, sound, parent)
{
    m_ownEvents.reset(&events);
}

frmMain::frmMain(GameEvents &events, Dialogs &dialogs, TimePort &time, SoundPort &sound,
                 QWidget *parent)
    : QMainWindow(parent), events(events), m_dialogs(dialogs), m_time(time), m_sound(sound)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(APP_TITLE));
    createControls();
    createMenus();
    connectHandlers();
    Form_Load();
}

frmMain::~frmMain()
{
    // The application outlives the window: while ~QWidget takes the focus
    // off the window's controls, focusMoved would run on a frmMain whose own
    // members are already gone.
    disconnect(qApp, &QApplication::focusChanged, this, &frmMain::focusMoved);
}

void frmMain::createControls()
{
    m_client = new ClientArea(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(twipsToPixels(CLIENT_WIDTH_TWIPS), twipsToPixels(CLIENT_HEIGHT_TWIPS));
    setCentralWidget(m_client);
    // The layout is absolute: the window keeps the size that holds its controls.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (const LabelDesign &design : kLabelDesigns) {
        auto *label = new ClickLabel(m_client);
        label->setObjectName(QString::fromLatin1(design.name));
        label->setText(QString::fromLatin1(design.text));
        label->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
        label->setFont(designedFont(design));
        label->setAlignment(design.alignment);
        condenseToFit(label);
        this->*design.member = label;
    }

    for (const SliderDesign &design : kSliderDesigns) {
        auto *slider = new QScrollBar(Qt::Horizontal, m_client);
        slider->setObjectName(QString::fromLatin1(design.name));
        slider->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
        // Arrow clicks and clicks in the trough both move by one.
        slider->setSingleStep(1);
        slider->setPageStep(1);
        // Left arrow towards the left end: QScrollBar inverts its keys by default.
        slider->setInvertedControls(false);
        slider->setFocusPolicy(Qt::StrongFocus);
        this->*design.member = slider;
    }

    // The high-score table is stacked above the play field and hidden until
    // it is asked for.
    const QRect fieldRect = twipsRect(FIELD_TWIPS);
    picMain = new PictureBox(m_client);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setGeometry(fieldRect);
    picMain->setFont(japaneseFont(13.5));
    picHighScore = new PictureBox(m_client);
    picHighScore->setObjectName(QStringLiteral("picHighScore"));
    picHighScore->setGeometry(fieldRect);
    picHighScore->setFont(japaneseFont(9));
    // The table is cleared before every drawing, never erased by redrawing.
    picHighScore->setAntialiasedText(true);
    picHighScore->raise();

    cmdStart = new QPushButton(QStringLiteral("Start"), m_client);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setGeometry(twipsRect(START_BUTTON_TWIPS));
    cmdQuit = new QPushButton(QStringLiteral("Quit"), m_client);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    cmdQuit->setGeometry(twipsRect(QUIT_BUTTON_TWIPS));
    for (QPushButton *button : {cmdStart, cmdQuit}) {
        button->setFont(latinFont(BUTTON_POINTS));
        // A button with the focus takes Enter itself; elsewhere Enter reaches
        // the window, which presses the default button.
        button->setAutoDefault(true);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    setTabOrder(cmdStart, cmdQuit);
    setTabOrder(cmdQuit, picMain);
    setTabOrder(picMain, picHighScore);
    setTabOrder(picHighScore, HScroll1);
    setTabOrder(HScroll1, HScroll2);
    setTabOrder(HScroll2, HScroll3);
    setTabOrder(HScroll3, HScroll4);
}

void frmMain::Form_Load()
{
    mnuStandardMode->setChecked(true);
    mnuExpertMode->setChecked(false);

    // Offered but not carried out: these stay disabled for the whole run.
    for (QAction *entry : {mnuSaveSetting, mnuChangeColor, mnuChangeFont, mnuPrintHSDataFile,
                           mnuStandardMode, mnuExpertMode, mnuExpert1, mnuExpert2, mnuExpert3,
                           mnuHowToPlay})
        entry->setEnabled(false);

    QPalette startPalette = cmdStart->palette();
    startPalette.setColor(QPalette::Button, kStartButtonColor);
    cmdStart->setPalette(startPalette);
    cmdStart->setStyleSheet(QString::fromLatin1(kStartButtonStyle));

    QPalette coursePalette = lblCourse->palette();
    coursePalette.setColor(QPalette::WindowText, kCourseLabelColor);
    lblCourse->setPalette(coursePalette);

    setBackColor(kWindowColor);
    m_colorDialogColor = kFirstDialogColor;

    setDefaultButton(cmdStart);
    setKeyPreview(false);

    tableBackColor = kPictureBackColor;
    picHighScore->setBackColor(tableBackColor);
    fieldBackColor = kPictureBackColor;
    picMain->setBackColor(fieldBackColor);

    centreOnScreen();

    bestScore = 0;
    lblBestScore->setText(QString::number(bestScore));

    picMain->setScale(100, 100);
    picHighScore->setScale(100, 100);

    mnuHighScore->setChecked(false);
    picHighScore->setVisible(false);

    bestScoreA1 = bestScoreA2 = bestScoreA3 = 0;
    bestScoreK1 = bestScoreK2 = bestScoreK3 = 0;
    bestScoreT1 = bestScoreT2 = bestScoreT3 = 0;

    hsFileA1 = QStringLiteral("HSA_LV1.DAT");
    hsFileA2 = QStringLiteral("HSA_LV2.DAT");
    hsFileA3 = QStringLiteral("HSA_LV3.DAT");
    hsFileK1 = QStringLiteral("HSK_LV1.DAT");
    hsFileK2 = QStringLiteral("HSK_LV2.DAT");
    hsFileK3 = QStringLiteral("HSK_LV3.DAT");
    hsFileT1 = QStringLiteral("HST_LV1.DAT");
    hsFileT2 = QStringLiteral("HST_LV2.DAT");
    hsFileT3 = QStringLiteral("HST_LV3.DAT");

    mnuSoundMode->setChecked(false);
    soundOn = false;
    hitSoundFile = QStringLiteral("SHOOT.WAV");
    crashSoundFile = QStringLiteral("CRASH.WAV");

    currentCourse = COURSE_A;
    currentLevel = LEVEL_1;
    CourseSetUpA();
    LevelSetUp1();

    cmdStart->setFocus();
}

void frmMain::centreOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    adjustSize();
    move(centredTopLeft(screen->availableGeometry(), frameGeometry().size()));
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window manager's frame is known only once the window is on screen;
    // centre once more with the real outer size.
    if (!m_centredAfterShow) {
        m_centredAfterShow = true;
        // Keys are previewed where they reach the window, before its focused control.
        if (QWindow *window = windowHandle())
            window->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (QScreen *screen = this->screen())
                move(centredTopLeft(screen->availableGeometry(), frameGeometry().size()));
        });
    }
}

QColor frmMain::backColor() const
{
    return m_client->backColor();
}

void frmMain::setBackColor(const QColor &color)
{
    m_client->setBackColor(color);
}

void frmMain::setDefaultButton(QPushButton *button)
{
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // Enter that no button took presses the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_defaultButton
        && m_defaultButton->isEnabled()) {
        m_defaultButton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::focusMoved(QWidget *, QWidget *now)
{
    // Outside a dialog a push button drops its default mark when it loses the
    // focus; give it back whenever the focus rests on anything but a button.
    if (m_defaultButton && now && isAncestorOf(now) && !qobject_cast<QPushButton *>(now))
        m_defaultButton->setDefault(true);
}

const frmMain::CourseLevelSlot *frmMain::slotFor(qint16 course, qint16 level)
{
    static const CourseLevelSlot kSlots[3][3] = {
        {{&frmMain::bestScoreA1, &frmMain::hsFileA1},
         {&frmMain::bestScoreA2, &frmMain::hsFileA2},
         {&frmMain::bestScoreA3, &frmMain::hsFileA3}},
        {{&frmMain::bestScoreK1, &frmMain::hsFileK1},
         {&frmMain::bestScoreK2, &frmMain::hsFileK2},
         {&frmMain::bestScoreK3, &frmMain::hsFileK3}},
        {{&frmMain::bestScoreT1, &frmMain::hsFileT1},
         {&frmMain::bestScoreT2, &frmMain::hsFileT2},
         {&frmMain::bestScoreT3, &frmMain::hsFileT3}},
    };
    if (course < COURSE_A || course > COURSE_T || level < LEVEL_1 || level > LEVEL_3)
        return nullptr;
    return &kSlots[course - COURSE_A][level - LEVEL_1];
}

void frmMain::showCounters()
{
    lblMiss->setText(QString::number(missCount));
    lblScore->setText(QString::number(score));
    lblBestScore->setText(QString::number(bestScore));
}
