// The floor of the game window's start-up: a bare Qt 6 Widgets window of the
// game's size with the controls the game's window shows at rest and nothing
// else. The same five menu-bar captions in Qt's default font, the same
// captions and value fields in the same faces, sizes and styles (condensed
// the same way where they would be cut off), the same two buttons and four
// sliders, all built from the window's own design (app/windowdesign.h), and
// the play field as a black rectangle; no game, no sound, no threads, no
// style sheet, no icon. What its first frame costs beyond the
// bare window (barewindow.cpp) is what Qt itself needs to find, shape and
// draw that text and those controls.

#include "app/fonts.h"
#include "app/twips.h"
#include "app/windowdesign.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace {

// What the window's empty fields show at rest: the three counters 0, the
// course and level labels the start-up course and level.
const QHash<QByteArray, const char *> kAtRest = {
    {"lblScore", "0"}, {"lblBestScore", "0"}, {"lblMiss", "0"},
    {"lblLevel", "初級"}, {"lblCourse", "アルファベット"},
};

class Field : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(64, 128, 128));
        painter.fillRect(twipsRect(FIELD_TWIPS), Qt::black);
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Captions window"));
    for (const char *menu : {"ファイル(&F)", "コース(&C)", "レベル(&L)", "設定(&M)", "ヘルプ(&H)"})
        window.menuBar()->addMenu(new QMenu(QString::fromUtf8(menu), &window));
    auto *field = new Field(&window);
    field->setFixedSize(twipsToPixels(CLIENT_WIDTH_TWIPS), twipsToPixels(CLIENT_HEIGHT_TWIPS));
    window.setCentralWidget(field);
    for (const LabelDesign &design : kLabelDesigns) {
        const char *atRest = kAtRest.value(design.name, design.text);
        auto *label = new QLabel(QString::fromUtf8(atRest), field);
        label->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
        label->setFont(designedFont(design));
        label->setAlignment(design.alignment);
        condenseToFit(label);
    }
    for (const SliderDesign &design : kSliderDesigns)
        (new QScrollBar(Qt::Horizontal, field))
            ->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
    const struct
    {
        const char *text;
        QRect twips;
    } buttons[] = {{"Start", START_BUTTON_TWIPS}, {"Quit", QUIT_BUTTON_TWIPS}};
    for (const auto &design : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(design.text), field);
        button->setGeometry(twipsRect(design.twips));
        button->setFont(latinFont(BUTTON_POINTS));
    }
    window.show();
    return QApplication::exec();
}
