#include "iconpainter.h"

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace iconmaker {

const std::array<QRgb, 16> kVgaPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

const QRgb kClear = qRgba(0, 0, 0, 0);

namespace {

// The letter bands, top to bottom.
const std::array<QRgb, 5> kStripes = {
    qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 255), qRgb(0, 0, 255),
};

const QRgb kShadow = qRgb(0, 0, 0);
// Clear, so the icon sits on a dark panel as well as on a light one.
const QRgb kGround = kClear;

const QString kLetters = QStringLiteral("A&Z");

// ---------------------------------------------------------------------------
// Large sizes: outlines from a bold condensed face, squeezed into tall letters.

const char *const kFamily = "Liberation Sans Narrow";

// Letter height as a share of the square, and the lean (sideways shift per
// unit of height) of the slanted letters.
constexpr qreal kHeight = 0.86;
constexpr qreal kSlant = 0.18;

// Squeezing the letters this hard thins their stems far more than their bars,
// so every stem is widened again afterwards. "&" gets more room than the font
// gives it (or its bowls close up); "A" a little more, and less widening, to
// keep its counter open.
constexpr std::array<qreal, 3> kWidthShare = {1.3, 1.35, 0.95};
constexpr std::array<qreal, 3> kStemShare = {0.3, 1.0, 1.0};

// Width added to the stems, in units of the icon size: less at the smaller
// sizes, where the counters would otherwise fill in.
qreal stemExtraFor(int size)
{
    return size * (size <= 64 ? 0.01 : 0.02);
}

QFont letterFont()
{
    QFont font(QString::fromLatin1(kFamily));
    font.setPixelSize(1000);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Widens a shape to the right by sweeping it sideways in small steps.
QPainterPath widen(const QPainterPath &shape, qreal amount)
{
    if (amount <= 0)
        return shape;
    const int steps = std::max(1, int(std::ceil(amount / 2.0)));
    QPainterPath swept = shape;
    for (int i = 1; i <= steps; ++i)
        swept = swept.united(shape.translated(amount * i / steps, 0));
    return swept.simplified();
}

struct Layout {
    qreal shadow; // offset down and right, px
    qreal margin; // white border at the left and right, px
};

Layout layoutFor(int size)
{
    // Whole pixels for the shadow, so that its edges stay sharp.
    return {std::max<qreal>(1, std::round(size / 28.0)), size / 32.0};
}

// "A", "&" and "Z" as outlines in output pixels, left to right: squeezed to
// fill the square side by side, stems widened, then slanted about the baseline.
std::array<QPainterPath, 3> fittedGlyphs(int size, const Layout &layout)
{
    const QFont font = letterFont();
    std::array<QPainterPath, 3> glyphs;
    QRectF all;
    qreal naturalWidth = 0;
    for (int i = 0; i < 3; ++i) {
        glyphs[i].addText(0, 0, font, kLetters.mid(i, 1));
        const QRectF box = glyphs[i].boundingRect();
        glyphs[i].translate(-box.left(), 0);
        naturalWidth += box.width() * kWidthShare[i];
        all = all.united(glyphs[i].boundingRect());
    }

    const qreal stemExtra = stemExtraFor(size);
    // The cap line and baseline on whole pixels keep the bars sharp.
    const qreal height = std::round(size * kHeight);
    const qreal top = std::floor((size - height - layout.shadow) / 2);
    const qreal bottom = top + height;
    qreal letterWidth = size - 2 * layout.margin - layout.shadow - kSlant * height;
    for (const qreal share : kStemShare)
        letterWidth -= share * stemExtra;
    const qreal sx = letterWidth / naturalWidth;
    const qreal sy = height / all.height();
    const QTransform slant(1, 0, -kSlant, 1, kSlant * bottom, 0);

    qreal x = layout.margin;
    for (int i = 0; i < 3; ++i) {
        const qreal width = glyphs[i].boundingRect().width() * sx * kWidthShare[i];
        QTransform fit;
        fit.translate(x, top);
        fit.scale(sx * kWidthShare[i], sy);
        fit.translate(0, -all.top());
        glyphs[i] = slant.map(widen(fit.map(glyphs[i]).simplified(), stemExtra * kStemShare[i]));
        x += width + stemExtra * kStemShare[i];
    }
    return glyphs;
}

// Fills the glyph with the five bands, which split the letters' full height
// evenly and are snapped to whole pixels so the colours meet without blending.
void paintStripes(QPainter &p, const QPainterPath &glyph, const QRectF &letters)
{
    p.save();
    p.setClipPath(glyph);
    const qreal band = letters.height() / kStripes.size();
    qreal y0 = letters.top() - 1;
    for (size_t i = 0; i < kStripes.size(); ++i) {
        const qreal y1 = i + 1 == kStripes.size()
                             ? letters.bottom() + 1
                             : std::round(letters.top() + (i + 1) * band);
        p.fillRect(QRectF(letters.left() - 1, y0, letters.width() + 2, y1 - y0),
                   QColor(kStripes[i]));
        y0 = y1;
    }
    p.restore();
}

QImage renderSmooth(int size)
{
    const Layout layout = layoutFor(size);
    const auto glyphs = fittedGlyphs(size, layout);
    QRectF letters;
    for (const auto &glyph : glyphs)
        letters = letters.united(glyph.boundingRect());

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Right to left, so each letter's shadow falls across its right-hand
    // neighbour and keeps the two apart.
    for (int i = 2; i >= 0; --i) {
        p.fillPath(glyphs[i].translated(layout.shadow, layout.shadow), QColor(kShadow));
        paintStripes(p, glyphs[i], letters);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------
// Small sizes: drawn by hand, pixel by pixel. Each cell names the letter that
// covers it; the bands and the one-pixel shadow are added when painting.

struct PixelArt {
    int top;                 // first letter row
    std::vector<int> bands;  // rows in each band, top to bottom
    // With this set a letter casts its shadow from its outline only: holes too
    // small to show a shadow stay white instead of filling up with black.
    bool outlineShadow;
    std::vector<const char *> rows;
};

const PixelArt kArt32 = {
    3,
    {5, 5, 5, 5, 5},
    false,
    {
        "................................",
        "................................",
        "................................",
        ".......AAA.......&&&&....ZZZZZZ.",
        ".......AAA......&&&&&&...ZZZZZZ.",
        "......AAAA......&&..&&&..ZZZZZZ.",
        "......AAAA.....&&&..&&&.....ZZZ.",
        "......AAAA.....&&&..&&......ZZZ.",
        "......AAAA.....&&&.&&&......ZZZ.",
        ".....AA.AA.....&&&&&&......ZZZ..",
        ".....AA.AA.....&&&&&.......ZZZ..",
        ".....AA.AA....&&&&&&.......ZZZ..",
        "....AA..AA....&&&&&.......ZZZ...",
        "....AA..AA...&&&&&&...&&..ZZZ...",
        "....AA..AA...&&&.&&&.&&...ZZZ...",
        "....AA..AA..&&&..&&&.&&..ZZZ....",
        "...AA...AA..&&&..&&&.&&..ZZZ....",
        "...AAAAAAA..&&&...&&&&&..ZZZ....",
        "...AAAAAAA..&&&...&&&&..ZZZ.....",
        "..AAAAAAAA..&&&...&&&...ZZZ.....",
        "..AAA..AAA.&&&....&&&...ZZZ.....",
        "..AAA..AAA.&&&....&&&..ZZZ......",
        "..AAA..AAA.&&&...&&&&..ZZZ......",
        ".AAA...AAA.&&&..&&&&&..ZZZ......",
        ".AAA...AAA.&&&.&&&&&&.ZZZ.......",
        ".AAA...AAA.&&&&&&&&&&.ZZZZZZ....",
        "AAA....AAA..&&&&&.&&&.ZZZZZZ....",
        "AAA....AAA...&&&...&&.ZZZZZZ....",
        "................................",
        "................................",
        "................................",
        "................................",
    },
};

const PixelArt kArt16 = {
    2,
    {2, 2, 3, 2, 2},
    true,
    {
        "................",
        "................",
        "..AAA...&&.ZZZZ.",
        ".AA.AA.&.&.ZZZZ.",
        ".AA.AA.&.&...ZZ.",
        ".AA.AA.&&....ZZ.",
        ".AAAAA.&&...ZZ..",
        "AAAAA.&&.&..ZZ..",
        "AA.AA.&&.&&.ZZ..",
        "AA.AA.&&..&ZZ...",
        "AA.AA.&&.&&ZZ...",
        "AA.AA.&&.&&ZZZZ.",
        "AA.AA..&&.&ZZZZ.",
        "................",
        "................",
        "................",
    },
};

// The letter's cells, with any holes filled in when only the outline casts a
// shadow (a hole is background that cannot reach the border without crossing
// the letter, moving in straight steps).
std::vector<bool> shadowCaster(const PixelArt &art, QChar letter, int size)
{
    std::vector<bool> mask(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask[y * size + x] = QLatin1Char(art.rows[y][x]) == letter;
    if (!art.outlineShadow)
        return mask;

    std::vector<bool> outside(size * size);
    std::vector<int> todo;
    for (int i = 0; i < size; ++i)
        todo.insert(todo.end(), {i, (size - 1) * size + i, i * size, i * size + size - 1});
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        if (outside[at] || mask[at])
            continue;
        outside[at] = true;
        const int x = at % size, y = at / size;
        if (x > 0) todo.push_back(at - 1);
        if (x + 1 < size) todo.push_back(at + 1);
        if (y > 0) todo.push_back(at - size);
        if (y + 1 < size) todo.push_back(at + size);
    }
    for (int i = 0; i < size * size; ++i)
        mask[i] = !outside[i];
    return mask;
}

QImage renderPixels(const PixelArt &art)
{
    const int size = int(art.rows.size());
    std::vector<QRgb> band(size, kGround);
    int row = art.top;
    for (size_t i = 0; i < art.bands.size(); ++i)
        for (int n = 0; n < art.bands[i] && row < size; ++n)
            band[row++] = kStripes[i];

    // An edit that leaves a letter cell outside the bands, or a ragged row,
    // would otherwise come out as a white hole or a misplaced pixel.
    for (int y = 0; y < size; ++y) {
        if (int(qstrlen(art.rows[y])) != size)
            qFatal("%d px art: row %d is not %d cells wide", size, y, size);
        for (int x = 0; x < size; ++x) {
            const char cell = art.rows[y][x];
            if (cell != '.' && (band[y] == kGround || !kLetters.contains(QLatin1Char(cell))))
                qFatal("%d px art: stray cell at column %d, row %d", size, x, y);
        }
    }

    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(kGround);
    // Right to left, as for the large sizes.
    for (int i = 2; i >= 0; --i) {
        const QChar letter = kLetters.at(i);
        const std::vector<bool> caster = shadowCaster(art, letter, size);
        for (int y = 0; y + 1 < size; ++y)
            for (int x = 0; x + 1 < size; ++x)
                if (caster[y * size + x])
                    image.setPixel(x + 1, y + 1, kShadow);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (QLatin1Char(art.rows[y][x]) == letter)
                    image.setPixel(x, y, band[y]);
                else if (caster[y * size + x])
                    image.setPixel(x, y, kGround); // a hole, kept clear
            }
        }
    }
    return image;
}

} // namespace

QString missingFont()
{
    const QFont font = letterFont();
    const QString family = QFontInfo(font).family();
    return family == font.family() ? QString() : font.family();
}

QImage renderIcon(int size)
{
    if (size == 16)
        return quantiseToVga(renderPixels(kArt16));
    if (size == 32)
        return quantiseToVga(renderPixels(kArt32));
    return renderSmooth(size);
}

QImage quantiseToVga(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (qAlpha(line[x]) < 128) {
                line[x] = kClear;
                continue;
            }
            QRgb best = kVgaPalette[0];
            int bestDistance = INT_MAX;
            for (const QRgb candidate : kVgaPalette) {
                const int dr = qRed(line[x]) - qRed(candidate);
                const int dg = qGreen(line[x]) - qGreen(candidate);
                const int db = qBlue(line[x]) - qBlue(candidate);
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = candidate;
                }
            }
            line[x] = best;
        }
    }
    return out;
}

int distinctColours(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> seen;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            seen.insert(line[x]);
    }
    return int(seen.size());
}

} // namespace iconmaker
