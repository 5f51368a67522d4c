#include "app/accessibility.h"

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"

#include <QScrollBar>

namespace {

struct SliderWords
{
    ClickLabel *frmMain::*caption;
    QScrollBar *frmMain::*slider;
    const char *description;  // UTF-8
};

// The captions are the designed English words; what each slider does is told
// in the game's own language.
const SliderWords kSliders[] = {
    {&frmMain::lblSP, &frmMain::HScroll1, "文字が落ちる速さ。左ほど速く、右ほど遅い"},
    {&frmMain::lblVB, &frmMain::HScroll2, "文字が一歩ごとに見えている長さ。右ほど長い"},
    {&frmMain::lblVS, &frmMain::HScroll3, "一歩の間隔。左ほど間隔が長く、右ほど短い"},
    {&frmMain::lblCPU, &frmMain::HScroll4, "文字が見えている時間の繰り返し回数。右ほど長く見える"},
};

struct CounterWords
{
    ClickLabel *frmMain::*caption;
    ClickLabel *frmMain::*value;
};

const CounterWords kCounters[] = {
    {&frmMain::lblSc, &frmMain::lblScore},
    {&frmMain::lblBe, &frmMain::lblBestScore},
    {&frmMain::lblMi, &frmMain::lblMiss},
};

void nameFallingCharacter(PictureBox &field, const QString &character)
{
    // Only the falling character is drawn on the play field, and it is drawn
    // again at every step: the first text since the field was cleared is a
    // new character, the rest are the same one moving down. Qt sends
    // NameChanged even for the name the field already has, so a character
    // that falls twice in a row is spoken twice.
    if (field.drawnTexts().size() == 1)
        field.setAccessibleName(character);
}

}  // namespace

void describeForScreenReaders(frmMain &window)
{
    for (const SliderWords &words : kSliders) {
        ClickLabel *caption = window.*words.caption;
        QScrollBar *slider = window.*words.slider;
        slider->setAccessibleName(caption->text());
        slider->setAccessibleDescription(QString::fromUtf8(words.description));
        // A buddy ties caption and slider together as label and labelled.
        caption->setBuddy(slider);
    }
    // A counter's own name stays its number, which is what changes; the
    // caption is tied to it as its label.
    for (const CounterWords &words : kCounters)
        (window.*words.caption)->setBuddy(window.*words.value);

    PictureBox *field = window.picMain;
    field->setAccessibleDescription(QString::fromUtf8("落ちてくる文字"));
    QObject::connect(field, &PictureBox::textDrawn, field,
                     [field](const QString &text) { nameFallingCharacter(*field, text); });
}
