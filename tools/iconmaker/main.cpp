// Renders the icons of the game and of its coach at every size they ship.
//   QT_QPA_PLATFORM=offscreen kestrava-iconmaker <output directory>

#include "coachicon.h"
#include "iconpainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// The name starts each output file's name; render is called once per size with the edge length in
// pixels.
struct Icon {
    const char *name;
    QImage (*render)(int size);
};

const Icon kIcons[] = {
    {"kestrava", iconmaker::renderIcon},
    {"kestrava-coach", iconmaker::renderCoachIcon},
};

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the font check and the drawing, since QFont and text outlines need a
    // QGuiApplication.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program name counts as one, so two means exactly one directory was given. Wrong usage
    // exits with 2, later failures with 1.
    if (args.size() != 2) {
        err << "usage: kestrava-iconmaker <output directory>\n";
        return 2;
    }
    const QDir dir(args.at(1));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }

    // Checked before the loop, so a missing font stops the run before any icon is written.
    const QString missing = iconmaker::missingFont();
    if (!missing.isEmpty()) {
        err << "font not installed: " << missing << "\n";
        return 1;
    }

    QTextStream out(stdout);
    for (const Icon &kind : kIcons) {
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            const QImage icon = kind.render(size);
            const int colours = iconmaker::distinctColours(icon);
            // The small sizes must stay within the sixteen-colour palette and
            // the clear ground.
            if (size <= 32 && colours > 17) {
                err << kind.name << ": " << size << " px icon has " << colours << " colours\n";
                return 1;
            }
            const QString file = dir.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(kind.name)).arg(size));
            QImage saved = icon;
            if (size <= 32) {
                // Entries 0 to 15 are the VGA colours and 16 is clear, 17 in all. Both renderers
                // draw small sizes in these values only, so the indexed copy keeps every pixel's
                // colour.
                QList<QRgb> palette(iconmaker::kVgaPalette.begin(), iconmaker::kVgaPalette.end());
                palette.append(iconmaker::kClear);
                saved = icon.convertToFormat(QImage::Format_Indexed8, palette,
                                             Qt::ThresholdDither | Qt::AvoidDither);
            }
            // The first failure ends the run; icons saved earlier stay in the directory.
            if (!saved.save(file, "PNG")) {
                err << "cannot write " << file << "\n";
                return 1;
            }
            out << file << "  " << size << "x" << size << "  " << colours << " colours\n";
        }
    }
    return 0;
}
