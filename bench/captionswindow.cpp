// The floor of the game window's start-up: a bare Qt 6 Widgets window of the
// game's size with the controls the game's window shows at rest and nothing
// else. The same five menu-bar captions in Qt's default font, the same
// captions and value fields in the same faces, sizes and styles (condensed
// the same way where they would be cut off), the same two buttons and four
// sliders, the play field as a black rectangle; no game, no sound, no
// threads, no style sheet, no icon. What its first frame costs beyond the
// bare window (barewindow.cpp) is what Qt itself needs to find, shape and
// draw that text and those controls.

#include "app/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace {

struct Caption
{
    const char *text;  // UTF-8
    int left, top, width, height;  // pixels
    bool japanese;
    double points;
    bool italic;
};

// The window's captions at rest, at their places: the three counters show 0,
// the course and level labels name the start-up course and level.
const Caption kCaptions[] = {
    {"Speed", 72, 16, 65, 25, false, 15, true},
    {"Fast", 16, 32, 33, 17, false, 12, false},
    {"Slow", 152, 32, 33, 17, false, 12, false},
    {"Blink value", 48, 104, 97, 25, false, 13.5, true},
    {"Min", 16, 112, 25, 17, false, 12, false},
    {"Max", 152, 112, 25, 17, false, 12, false},
    {"Timer value", 48, 176, 105, 25, false, 13.5, true},
    {"Max", 16, 184, 25, 17, false, 12, false},
    {"Min", 152, 184, 25, 17, false, 12, false},
    {"CPU value", 48, 248, 97, 25, false, 15, true},
    {"Min", 16, 264, 25, 17, false, 12, false},
    {"Max", 152, 264, 25, 17, false, 12, false},
    {"Score", 408, 40, 57, 25, false, 15.75, true},
    {"0", 520, 40, 49, 25, false, 15.75, false},
    {"Best Score", 408, 96, 105, 25, false, 15.75, true},
    {"0", 520, 96, 49, 25, false, 15.75, false},
    {"Miss", 408, 152, 49, 25, false, 15.75, true},
    {"0", 520, 152, 49, 25, false, 15.75, false},
    {"初級", 408, 224, 49, 33, true, 13.5, false},
    {"アルファベット", 464, 224, 121, 33, true, 13.5, false},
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
        painter.fillRect(192, 24, 201, 297, Qt::black);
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
    field->setFixedSize(601, 345);
    window.setCentralWidget(field);
    for (const Caption &caption : kCaptions) {
        auto *label = new QLabel(QString::fromUtf8(caption.text), field);
        label->setGeometry(caption.left, caption.top, caption.width, caption.height);
        label->setFont(caption.japanese ? japaneseFont(caption.points)
                                        : latinFont(caption.points, caption.italic));
        condenseToFit(label);
    }
    for (const QRect &place : {QRect(24, 56, 145, 33), QRect(24, 136, 145, 25),
                               QRect(24, 208, 145, 25), QRect(24, 288, 145, 33)})
        (new QScrollBar(Qt::Horizontal, field))->setGeometry(place);
    const struct
    {
        const char *text;
        QRect place;
    } buttons[] = {{"Start", QRect(416, 280, 89, 41)}, {"Quit", QRect(520, 280, 65, 41)}};
    for (const auto &design : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(design.text), field);
        button->setGeometry(design.place);
        button->setFont(latinFont(18));
    }
    window.show();
    return QApplication::exec();
}
