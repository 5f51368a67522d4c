#pragma once

#include <QRect>
#include <Qt>

class ClickLabel;
class QFont;
class QScrollBar;
class frmMain;

// The main window as designed, in twips: its client area, the captions and
// value fields, the sliders, the play field and the two buttons. The window
// is built from it, and so is the start-up bench's copy of the window.

// The client area holds every control, with the play field's top margin below
// the lowest ones and the sliders' left margin right of the score panel.
constexpr int CLIENT_WIDTH_TWIPS = 9015;
constexpr int CLIENT_HEIGHT_TWIPS = 5175;

// The play field and the high-score table share one rectangle.
constexpr QRect FIELD_TWIPS(2880, 360, 3015, 4455);
constexpr QRect START_BUTTON_TWIPS(6240, 4200, 1335, 615);
constexpr QRect QUIT_BUTTON_TWIPS(7800, 4200, 975, 615);
constexpr double BUTTON_POINTS = 18;

enum class Face { Roman, System };

struct LabelDesign
{
    ClickLabel *frmMain::*member;
    const char *name;
    const char *text;
    int left, top, width, height;  // twips
    Face face;
    double points;
    bool italic;
    Qt::Alignment alignment;
};

struct SliderDesign
{
    QScrollBar *frmMain::*member;
    const char *name;
    int left, top, width, height;  // twips
};

constexpr int LABEL_COUNT = 20;
constexpr int SLIDER_COUNT = 4;
extern const LabelDesign kLabelDesigns[LABEL_COUNT];
extern const SliderDesign kSliderDesigns[SLIDER_COUNT];

// A caption's or value field's face, size and style.
QFont designedFont(const LabelDesign &design);
