// The floor of the start-up comparison: a Qt 6 Widgets window of the game's
// size with nothing in it but one filled rectangle, so that its first frame
// is told apart from an unpainted window by the same rule as the others'.
// No fonts, no style sheet, no resources.

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(64, 128, 128));
        painter.fillRect(rect().adjusted(40, 40, -40, -40), Qt::black);
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(601, 370);
    window.show();
    return QApplication::exec();
}
