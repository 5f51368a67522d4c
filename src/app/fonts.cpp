#include "app/fonts.h"

#include "app/twips.h"

#include <QStringList>

namespace {

QFont boldFont(const QStringList &families, double points, bool italic)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pointsToPixels(points));
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

}  // namespace

QFont latinFont(double points, bool italic)
{
    static const QStringList families = {"Liberation Serif", "Times New Roman", "DejaVu Serif",
                                         "serif"};
    QFont font = boldFont(families, points, italic);
    font.setStyleHint(QFont::Serif);
    return font;
}

QFont japaneseFont(double points)
{
    static const QStringList families = {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP",
                                         "VL Gothic", "sans-serif"};
    return boldFont(families, points, false);
}
