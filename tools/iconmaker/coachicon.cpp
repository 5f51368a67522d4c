#include "coachicon.h"

#include "iconpainter.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <vector>

namespace iconmaker {

namespace {

const QRgb kOutline = qRgb(0, 0, 0);
const QRgb kKey = qRgb(192, 192, 192);
const QRgb kKeyEdge = qRgb(128, 128, 128);
const QRgb kLit = qRgb(255, 255, 0);
const QRgb kLitEdge = qRgb(128, 128, 0);

// ---------------------------------------------------------------------------
// Small sizes, pixel by pixel: K outline, w key, g a key's lower edge, Y the
// lit key and the arrow, y the lit key's lower edge, . clear.

const std::vector<const char *> kArt16 = {
    "......KKKK......",
    "....KKKYYKKK....",
    "....KYYYYYYK....",
    ".....KYYYYK.....",
    "......KYYK......",
    ".......KK.......",
    ".KKKKKKKKKKKKKK.",
    "KwwKwwKYYKwwKwwK",
    "KwwKwwKYYKwwKwwK",
    "KKKKKKKKKKKKKKKK",
    "KwwKwwKwwKwwKwwK",
    "KwwKwwKwwKwwKwwK",
    "KKKKKKKKKKKKKKKK",
    "KwwKwwwwwwwwKwwK",
    "KwwKwwwwwwwwKwwK",
    ".KKKKKKKKKKKKKK.",
};

const std::vector<const char *> kArt32 = {
    ".............KKKKKK.............",
    ".............KYYYYK.............",
    ".............KYYYYK.............",
    ".............KYYYYK.............",
    ".............KYYYYK.............",
    ".........KKKKKYYYYKKKKK.........",
    "..........KYYYYYYYYYYK..........",
    "...........KYYYYYYYYK...........",
    "............KYYYYYYK............",
    ".............KYYYYK.............",
    "..............KYYK..............",
    "...............KK...............",
    "................................",
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",
    "KwwwwwKwwwwwKYYYYYYKwwwwwKwwwwwK",
    "KwwwwwKwwwwwKYYYYYYKwwwwwKwwwwwK",
    "KwwwwwKwwwwwKYYYYYYKwwwwwKwwwwwK",
    "KwwwwwKwwwwwKYYYYYYKwwwwwKwwwwwK",
    "KgggggKgggggKyyyyyyKgggggKgggggK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "KwwwwwKwwwwwKwwwwwwKwwwwwKwwwwwK",
    "KwwwwwKwwwwwKwwwwwwKwwwwwKwwwwwK",
    "KwwwwwKwwwwwKwwwwwwKwwwwwKwwwwwK",
    "KwwwwwKwwwwwKwwwwwwKwwwwwKwwwwwK",
    "KgggggKgggggKggggggKgggggKgggggK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "KwwwwwKwwwwwwwwwwwwwwwwwwKwwwwwK",
    "KwwwwwKwwwwwwwwwwwwwwwwwwKwwwwwK",
    "KwwwwwKwwwwwwwwwwwwwwwwwwKwwwwwK",
    "KwwwwwKwwwwwwwwwwwwwwwwwwKwwwwwK",
    "KgggggKggggggggggggggggggKgggggK",
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",
};

QImage renderPixels(const std::vector<const char *> &art)
{
    static const QHash<char, QRgb> colours = {
        {'.', kClear}, {'K', kOutline}, {'w', kKey}, {'g', kKeyEdge}, {'Y', kLit}, {'y', kLitEdge},
    };
    const int size = int(art.size());
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        // A ragged row or a stray letter would come out as a misplaced or
        // black pixel; stop instead.
        if (int(qstrlen(art[y])) != size)
            qFatal("%d px coach art: row %d is not %d cells wide", size, y, size);
        for (int x = 0; x < size; ++x) {
            const auto colour = colours.constFind(art[y][x]);
            if (colour == colours.constEnd())
                qFatal("%d px coach art: unknown cell at column %d, row %d", size, x, y);
            image.setPixel(x, y, *colour);
        }
    }
    return image;
}

// ---------------------------------------------------------------------------
// Large sizes: the same picture on the 32 px grid, scaled, with rounded keys.

struct Key {
    QRectF cell; // on the 32 px grid, outline excluded
    bool lit;
};

std::vector<Key> keysOnGrid()
{
    const std::vector<std::pair<int, int>> columns = {{1, 5}, {7, 11}, {13, 18}, {20, 24}, {26, 30}};
    const std::vector<std::pair<int, int>> lastRow = {{1, 5}, {7, 24}, {26, 30}};
    const int rowTops[] = {14, 20, 26};
    std::vector<Key> keys;
    for (int row = 0; row < 3; ++row) {
        const auto &spans = row < 2 ? columns : lastRow;
        for (size_t i = 0; i < spans.size(); ++i) {
            const QRectF cell(spans[i].first, rowTops[row], spans[i].second - spans[i].first + 1, 5);
            keys.push_back({cell, row == 0 && i == 2});
        }
    }
    return keys;
}

QImage renderSmooth(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // The keyboard: a dark body, the keys set into it with a darker lower edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kOutline));
    p.drawRoundedRect(QRectF(0, 13, 32, 19), 1.6, 1.6);
    for (const Key &key : keysOnGrid()) {
        const QRectF cell = key.cell.adjusted(0.15, 0.15, -0.15, -0.15);
        p.setBrush(QColor(key.lit ? kLitEdge : kKeyEdge));
        p.drawRoundedRect(cell, 0.8, 0.8);
        p.setBrush(QColor(key.lit ? kLit : kKey));
        p.drawRoundedRect(cell.adjusted(0, 0, 0, -1), 0.8, 0.8);
    }

    // The arrow down to the lit key, outlined so that it shows on a light
    // panel as on a dark one.
    const QPolygonF arrow({{14, 0.5}, {18, 0.5}, {18, 5.5}, {22.5, 5.5}, {16, 11.8}, {9.5, 5.5}, {14, 5.5}});
    QPen outline{QColor(kOutline), 1.0};
    outline.setJoinStyle(Qt::MiterJoin);
    p.setPen(outline);
    p.setBrush(QColor(kLit));
    p.drawPolygon(arrow);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage renderCoachIcon(int size)
{
    if (size == 16)
        return renderPixels(kArt16);
    if (size == 32)
        return renderPixels(kArt32);
    return renderSmooth(size);
}

} // namespace iconmaker
