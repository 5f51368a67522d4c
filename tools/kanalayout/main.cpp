// Draws the JIS kana layout the katakana course is typed on, as the picture
// in the README:
//   QT_QPA_PLATFORM=offscreen kestrava-kanalayout docs/kana-layout.png
// The keyboard is the coach's JIS keyboard and the kana on each key come from
// the game's own key table, so the picture shows what the game judges, not
// what a keyboard vendor prints. The coach's page of how to play shows the
// same drawing.

#include "coach/kanalayoutpicture.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: kestrava-kanalayout <output PNG>\n";
        return 2;
    }
    if (!kanaLayoutFaceInstalled()) {
        err << "font not installed: IPAGothic\n";
        return 1;
    }
    const QImage picture = drawKanaLayout(QStringLiteral("White: the key alone.   Yellow: with Shift.   "
                                                         "Grey: on the key but not in the course."));
    if (!picture.save(args.at(1), "PNG")) {
        err << "cannot write " << args.at(1) << "\n";
        return 1;
    }
    return 0;
}
