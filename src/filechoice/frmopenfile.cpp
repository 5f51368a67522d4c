// The file-choice dialog as designed: its controls, its load handler, the
// column and sound modes and the handlers of its labels, options and buttons.

#include "filechoice/frmopenfile.h"

#include "app/centring.h"
#include "app/controls/clicklabel.h"
#include "app/fonts.h"
#include "app/globals.h"
#include "app/twips.h"
#include "filechoice/filechoicecodes.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// The client area holds every control with the high-score frame's side
// margins on both sides and the sound frame's top margin below the buttons.
constexpr int CLIENT_WIDTH_TWIPS = 5415;
constexpr int CLIENT_HEIGHT_TWIPS = 5295;

constexpr double FRAME_POINTS = 13.5;
constexpr double BUTTON_POINTS = 13.5;

// A control's rectangle as designed, in twips, inside the window or its frame.
struct Place
{
    int left, top, width, height;
};

// A control named and placed as designed, in its font.
template <class Widget>
Widget *designed(Widget *widget, const char *name, const Place &place, const QFont &font)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
    widget->setFont(font);
    return widget;
}

// The options that unselect one another explicitly: the two sounds, and each
// course's column of three levels.
enum class Group { Sound, Alphabet, Katakana, TenKey };

// The platform's ordinary face, with every property fixed so that it does not
// take on the bold heading face of the frame it sits in.
QFont defaultFont()
{
    QFont font = QApplication::font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

}  // namespace

struct frmOpenFile::OptionDesign
{
    QRadioButton *frmOpenFile::*member;
    const char *name;
    const char *caption;
    Group group;
    Place place;
    qint16 code;  // what fileChoice becomes when it is selected
    void (frmOpenFile::*handler)();
};

struct frmOpenFile::ColumnDesign
{
    ClickLabel *frmOpenFile::*label;
    const char *name;
    const char *caption;
    Place place;
    Group group;
    void (frmOpenFile::*disable)();
    void (frmOpenFile::*click)();
};

namespace {

using Option = frmOpenFile::OptionDesign;
using Column = frmOpenFile::ColumnDesign;

// The eleven options in the order ClearAllChoices goes through them.
const Option kOptions[] = {
    {&frmOpenFile::optSound1, "optSound1", "正答の音", Group::Sound, {480, 360, 1455, 615},
     FILE_CHOICE_HIT_SOUND, &frmOpenFile::optSound1_Click},
    {&frmOpenFile::optSound2, "optSound2", "落下の音", Group::Sound, {2400, 360, 1575, 615},
     FILE_CHOICE_CRASH_SOUND, &frmOpenFile::optSound2_Click},
    {&frmOpenFile::optA1, "optA1", "初級", Group::Alphabet, {360, 840, 855, 495}, 1, &frmOpenFile::optA1_Click},
    {&frmOpenFile::optA2, "optA2", "中級", Group::Alphabet, {360, 1440, 855, 495}, 2, &frmOpenFile::optA2_Click},
    {&frmOpenFile::optA3, "optA3", "上級", Group::Alphabet, {360, 2040, 855, 495}, 3, &frmOpenFile::optA3_Click},
    {&frmOpenFile::optK1, "optK1", "初級", Group::Katakana, {2160, 840, 855, 495}, 4, &frmOpenFile::optK1_Click},
    {&frmOpenFile::optK2, "optK2", "中級", Group::Katakana, {2160, 1440, 855, 495}, 5, &frmOpenFile::optK2_Click},
    {&frmOpenFile::optK3, "optK3", "上級", Group::Katakana, {2160, 2040, 855, 495}, 6, &frmOpenFile::optK3_Click},
    {&frmOpenFile::optT1, "optT1", "初級", Group::TenKey, {3720, 840, 855, 495}, 7, &frmOpenFile::optT1_Click},
    {&frmOpenFile::optT2, "optT2", "中級", Group::TenKey, {3720, 1440, 855, 495}, 8, &frmOpenFile::optT2_Click},
    {&frmOpenFile::optT3, "optT3", "上級", Group::TenKey, {3720, 2040, 855, 495}, 9, &frmOpenFile::optT3_Click},
};

const Column kColumns[] = {
    {&frmOpenFile::lblA, "lblA", "アルファベット", {120, 480, 1695, 255}, Group::Alphabet,
     &frmOpenFile::DisableAlphabetColumn, &frmOpenFile::lblA_Click},
    {&frmOpenFile::lblK, "lblK", "カタカナ", {2160, 480, 975, 255}, Group::Katakana,
     &frmOpenFile::DisableKatakanaColumn, &frmOpenFile::lblK_Click},
    {&frmOpenFile::lblT, "lblT", "テンキー", {3720, 480, 975, 255}, Group::TenKey,
     &frmOpenFile::DisableTenKeyColumn, &frmOpenFile::lblT_Click},
};

const Option &optionOf(QRadioButton *frmOpenFile::*member)
{
    for (const Option &option : kOptions)
        if (option.member == member)
            return option;
    Q_UNREACHABLE();
}

const Column &columnOf(Group group)
{
    for (const Column &column : kColumns)
        if (column.group == group)
            return column;
    Q_UNREACHABLE();
}

// Options in one frame exclude one another, and Qt will not let the checked
// one of such a group be unchecked; lifting the exclusion for the moment does.
// Unselecting runs no handler: they answer selection only.
void unselect(QRadioButton *option)
{
    if (!option->isChecked())
        return;
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

// Tab enters a frame's options at the selected one, the usual rule for a
// group of options; with none selected, at the first that is enabled. (Qt
// itself moves a group's tab stop only to an option that takes the focus.)
void moveTabStop(QWidget *frame, const QRadioButton *selected)
{
    for (QRadioButton *option : frame->findChildren<QRadioButton *>()) {
        const bool stop = !selected || option == selected;
        option->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace

frmOpenFile::frmOpenFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenFile"));
    setWindowTitle(QStringLiteral("ファイルを開く"));
    createControls();
    connectHandlers();
    Form_Load();
}

frmOpenFile::~frmOpenFile() = default;

void frmOpenFile::createControls()
{
    setFixedSize(twipsToPixels(CLIENT_WIDTH_TWIPS), twipsToPixels(CLIENT_HEIGHT_TWIPS));

    const QFont frameFont = japaneseFont(FRAME_POINTS);
    fraSoundFile = designed(new QGroupBox(QStringLiteral("サウンドファイル"), this), "fraSoundFile",
                            {600, 240, 4215, 1215}, frameFont);
    fraHSDataFile = designed(new QGroupBox(QStringLiteral("ハイスコアファイル"), this), "fraHSDataFile",
                             {240, 1680, 4935, 2655}, frameFont);

    for (const Column &design : kColumns) {
        auto *label = new ClickLabel(fraHSDataFile);
        label->setText(QString::fromUtf8(design.caption));
        this->*design.label = designed(label, design.name, design.place, defaultFont());
    }

    for (const Option &design : kOptions) {
        QWidget *frame = design.group == Group::Sound ? fraSoundFile : fraHSDataFile;
        this->*design.member = designed(new QRadioButton(QString::fromUtf8(design.caption), frame),
                                        design.name, design.place, defaultFont());
    }

    const QFont buttonFont = latinFont(BUTTON_POINTS);
    cmdOK = designed(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {840, 4560, 1335, 495},
                     buttonFont);
    cmdCancel = designed(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel",
                         {3240, 4560, 1335, 495}, buttonFont);

    // Frames and labels stay in the chain as designed; they never take the focus.
    const QList<QWidget *> tabOrder = {fraSoundFile, optSound1, optSound2, cmdOK, cmdCancel,
                                       fraHSDataFile, optA1, optA2, optA3, optK1, optK2, optK3,
                                       optT1, optT2, optT3, lblA, lblK, lblT};
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i), tabOrder.at(i + 1));
}

void frmOpenFile::connectHandlers()
{
    for (const Column &design : kColumns)
        connect(this->*design.label, &ClickLabel::clicked, this, design.click);
    // An option's handler runs whenever it becomes selected, whether by a
    // click, a key or the dialog's own code; never when it is unselected.
    for (const Option &design : kOptions) {
        connect(this->*design.member, &QRadioButton::toggled, this, [this, &design](bool selected) {
            if (selected)
                (this->*design.handler)();
        });
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmOpenFile::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpenFile::cmdCancel_Click);
}

void frmOpenFile::Form_Load()
{
    centreOnScreen();

    // Esc presses Cancel (keyPressEvent); Enter presses OK unless the focus
    // rests on the other button.
    cmdOK->setDefault(true);

    // A high-score file's code opens on its course's column, as a click on its label would.
    for (const Option &option : kOptions) {
        if (option.group != Group::Sound && option.code == fileChoicePreset) {
            (this->*columnOf(option.group).click)();
            return;
        }
    }
    if (fileChoicePreset == FILE_CHOICE_SOUND_PRESET)
        EnterSoundMode();
}

void frmOpenFile::centreOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(centredTopLeft(screen->geometry(), frameGeometry().size()));
}

void frmOpenFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window manager's frame is known only once the dialog is on screen;
    // centre once more with the real outer size.
    if (!m_centredAfterShow) {
        m_centredAfterShow = true;
        QTimer::singleShot(0, this, &frmOpenFile::centreOnScreen);
    }
}

void frmOpenFile::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject at once; Esc must press Cancel, which also clears fileChoice.
    if (event->matches(QKeySequence::Cancel)) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOpenFile::setColumnEnabled(const ColumnDesign &column, bool enabled)
{
    for (const Option &option : kOptions)
        if (option.group == column.group)
            (this->*option.member)->setEnabled(enabled);
}

void frmOpenFile::DisableAlphabetColumn() { setColumnEnabled(columnOf(Group::Alphabet), false); }
void frmOpenFile::DisableKatakanaColumn() { setColumnEnabled(columnOf(Group::Katakana), false); }
void frmOpenFile::DisableTenKeyColumn() { setColumnEnabled(columnOf(Group::TenKey), false); }

void frmOpenFile::DisableSoundChoices()
{
    optSound1->setEnabled(false);
    optSound2->setEnabled(false);
}

void frmOpenFile::ClearAllChoices()
{
    for (const Option &option : kOptions)
        unselect(this->*option.member);
    moveTabStop(fraSoundFile, nullptr);
    moveTabStop(fraHSDataFile, nullptr);
}

void frmOpenFile::EnterSoundMode()
{
    for (const Column &column : kColumns)
        (this->*column.label)->setEnabled(false);
    DisableAlphabetColumn();
    DisableKatakanaColumn();
    DisableTenKeyColumn();
    ClearAllChoices();
    // The sound options are enabled still, as every dialog starts out.
    optSound1->setChecked(true);
}

void frmOpenFile::lblA_Click() { columnLabelClicked(columnOf(Group::Alphabet)); }
void frmOpenFile::lblK_Click() { columnLabelClicked(columnOf(Group::Katakana)); }
void frmOpenFile::lblT_Click() { columnLabelClicked(columnOf(Group::TenKey)); }

void frmOpenFile::columnLabelClicked(const ColumnDesign &column)
{
    setColumnEnabled(column, true);
    for (const Column &other : kColumns)
        if (&other != &column)
            (this->*other.disable)();
    DisableSoundChoices();
    ClearAllChoices();
    // Only the column of the file the dialog opened on shows a selection; in
    // another one fileChoice keeps the preset until the player picks a level.
    for (const Option &option : kOptions)
        if (option.group == column.group && option.code == fileChoicePreset)
            (this->*option.member)->setChecked(true);
}

void frmOpenFile::optSound1_Click() { optionClicked(optionOf(&frmOpenFile::optSound1)); }
void frmOpenFile::optSound2_Click() { optionClicked(optionOf(&frmOpenFile::optSound2)); }
void frmOpenFile::optA1_Click() { optionClicked(optionOf(&frmOpenFile::optA1)); }
void frmOpenFile::optA2_Click() { optionClicked(optionOf(&frmOpenFile::optA2)); }
void frmOpenFile::optA3_Click() { optionClicked(optionOf(&frmOpenFile::optA3)); }
void frmOpenFile::optK1_Click() { optionClicked(optionOf(&frmOpenFile::optK1)); }
void frmOpenFile::optK2_Click() { optionClicked(optionOf(&frmOpenFile::optK2)); }
void frmOpenFile::optK3_Click() { optionClicked(optionOf(&frmOpenFile::optK3)); }
void frmOpenFile::optT1_Click() { optionClicked(optionOf(&frmOpenFile::optT1)); }
void frmOpenFile::optT2_Click() { optionClicked(optionOf(&frmOpenFile::optT2)); }
void frmOpenFile::optT3_Click() { optionClicked(optionOf(&frmOpenFile::optT3)); }

void frmOpenFile::optionClicked(const OptionDesign &option)
{
    {
        // Selecting runs this handler; it is running already.
        QRadioButton *own = this->*option.member;
        const QSignalBlocker noRerun(own);
        own->setChecked(true);
        moveTabStop(own->parentWidget(), own);
    }
    for (const Option &other : kOptions)
        if (other.group == option.group && &other != &option)
            unselect(this->*other.member);
    fileChoice = option.code;
}

void frmOpenFile::cmdOK_Click()
{
    accept();
}

void frmOpenFile::cmdCancel_Click()
{
    fileChoice = FILE_CHOICE_NONE;
    reject();
}
