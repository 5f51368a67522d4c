#include "app/fonts.h"

#include "app/twips.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

namespace {

// The first of `families` that is installed, alone. A font given a whole
// list of families makes Qt work out the fallbacks of every size and style
// the moment it is first used, which costs start-up several milliseconds;
// with one family, fallbacks are looked up only for a character the face
// lacks, and none of the game's captions has one. With none installed, the
// whole list goes to Qt as it stands.
QStringList installedFace(const QStringList &families)
{
    for (const QString &family : families)
        if (QFontDatabase::hasFamily(family))
            return {family};
    return families;
}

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
    static const QStringList families = installedFace(
        {"Liberation Serif", "Times New Roman", "DejaVu Serif", "serif"});
    QFont font = boldFont(families, points, italic);
    font.setStyleHint(QFont::Serif);
    return font;
}

QFont japaneseFont(double points)
{
    static const QStringList families = installedFace(
        {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "VL Gothic", "sans-serif"});
    return boldFont(families, points, false);
}

void condenseToFit(QLabel *label)
{
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
    if (needed <= label->width())
        return;
    QFont font = label->font();
    font.setStretch(qMax(50, label->width() * 100 / needed));
    label->setFont(font);
}
