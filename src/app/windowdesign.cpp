/*
 * Holds the text, place and font of the window's labels and the place of its sliders as constant
 * tables, and turns a label's row into a font. Each row starts with a pointer to a frmMain member,
 * so a loop over a table can reach the matching control of any window. That is why the full
 * frmMain class is included here. Places are in twips, in the order left, top, width, height.
 */
#include "app/windowdesign.h"

#include "app/fonts.h"
#include "app/frmmain.h"

namespace {

// All three centre the text in the label's height and differ only across it. The three number
// fields use kRight, so their last digits stay in place as a number grows.
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

}  // namespace

// The twenty captions and value fields of the window, as designed.
const LabelDesign kLabelDesigns[LABEL_COUNT] = {
    {&frmMain::lblSP, "lblSP", "Speed", 1080, 240, 975, 375, Face::Roman, 15, true, kLeft},
    {&frmMain::lblSPF, "lblSPF", "Fast", 240, 480, 495, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblSPS, "lblSPS", "Slow", 2280, 480, 495, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblVB, "lblVB", "Blink value", 720, 1560, 1455, 375, Face::Roman, 13.5, true, kLeft},
    {&frmMain::lblVBN, "lblVBN", "Min", 240, 1680, 375, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblVBX, "lblVBX", "Max", 2280, 1680, 375, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblVS, "lblVS", "Timer value", 720, 2640, 1575, 375, Face::Roman, 13.5, true, kLeft},
    {&frmMain::lblVSX, "lblVSX", "Max", 240, 2760, 375, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblVSN, "lblVSN", "Min", 2280, 2760, 375, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblCPU, "lblCPU", "CPU value", 720, 3720, 1455, 375, Face::Roman, 15, true, kLeft},
    {&frmMain::lblCPUN, "lblCPUN", "Min", 240, 3960, 375, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblCPUX, "lblCPUX", "Max", 2280, 3960, 375, 255, Face::Roman, 12, false, kLeft},
    {&frmMain::lblSc, "lblSc", "Score", 6120, 600, 855, 375, Face::Roman, 15.75, true, kLeft},
    {&frmMain::lblScore, "lblScore", "", 7800, 600, 735, 375, Face::Roman, 15.75, false, kRight},
    {&frmMain::lblBe, "lblBe", "Best Score", 6120, 1440, 1575, 375, Face::Roman, 15.75, true, kLeft},
    {&frmMain::lblBestScore, "lblBestScore", "", 7800, 1440, 735, 375, Face::Roman, 15.75, false, kRight},
    {&frmMain::lblMi, "lblMi", "Miss", 6120, 2280, 735, 375, Face::Roman, 15.75, true, kLeft},
    {&frmMain::lblMiss, "lblMiss", "", 7800, 2280, 735, 375, Face::Roman, 15.75, false, kRight},
    {&frmMain::lblLevel, "lblLevel", "", 6120, 3360, 735, 495, Face::System, 13.5, false, kCentre},
    {&frmMain::lblCourse, "lblCourse", "", 6960, 3360, 1815, 495, Face::System, 13.5, false, kCentre},
};

// The sliders share their left edge and width: 360 and 2175 twips are 24 and 145 pixels. The last
// ends at 4320 + 495 = 4815, level with the play field's bottom, 360 + 4455. A row too many does
// not compile, but a missing one does and leaves a null member pointer.
const SliderDesign kSliderDesigns[SLIDER_COUNT] = {
    {&frmMain::HScroll1, "HScroll1", 360, 840, 2175, 495},
    {&frmMain::HScroll2, "HScroll2", 360, 2040, 2175, 375},
    {&frmMain::HScroll3, "HScroll3", 360, 3120, 2175, 375},
    {&frmMain::HScroll4, "HScroll4", 360, 4320, 2175, 495},
};

// The italic flag counts only for Face::Roman; a System row gets its size alone.
QFont designedFont(const LabelDesign &design)
{
    return design.face == Face::Roman ? latinFont(design.points, design.italic) : japaneseFont(design.points);
}
