// Draws the JIS kana layout the katakana course is typed on, as the picture
// in the README:
//   QT_QPA_PLATFORM=offscreen kestrava-kanalayout docs/kana-layout.png
// The kana on each key come from the game's own key table, so the picture
// shows what the game judges, not what a keyboard vendor prints.

#include "game/keymapping.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <vector>

namespace {

struct Key
{
    const char *legend;  // the Latin legend of a JIS keyboard
    int evdev;           // 0 for a key the game reads no kana from
    double width = 1;    // in key units
};

// The four typing rows of a 106/109 JIS keyboard. The 半角/全角 key carries
// no kana there: the game reads ﾛ from it only for keyboards without a RO key.
const std::vector<std::vector<Key>> kRows = {
    {{"半/全", 0}, {"1", 2}, {"2", 3}, {"3", 4}, {"4", 5}, {"5", 6}, {"6", 7}, {"7", 8},
     {"8", 9}, {"9", 10}, {"0", 11}, {"-", 12}, {"^", 13}, {"¥", 124}, {"BS", 0}},
    {{"Tab", 0, 1.5}, {"Q", 16}, {"W", 17}, {"E", 18}, {"R", 19}, {"T", 20}, {"Y", 21},
     {"U", 22}, {"I", 23}, {"O", 24}, {"P", 25}, {"@", 26}, {"[", 27}, {"Enter", 0, 1.5}},
    {{"英数", 0, 1.75}, {"A", 30}, {"S", 31}, {"D", 32}, {"F", 33}, {"G", 34}, {"H", 35},
     {"J", 36}, {"K", 37}, {"L", 38}, {";", 39}, {":", 40}, {"]", 43}, {"", 0, 1.25}},
    {{"Shift", 0, 2.25}, {"Z", 44}, {"X", 45}, {"C", 46}, {"V", 47}, {"B", 48}, {"N", 49},
     {"M", 50}, {",", 51}, {".", 52}, {"/", 53}, {"\\", 89}, {"Shift", 0, 1.75}},
};

constexpr int kUnit = 64;    // px per key unit
constexpr int kGap = 4;      // px between keys
constexpr int kMargin = 16;  // px around the keyboard
constexpr int kCaption = 36; // px below it for the key to the colours

const QColor kBoard(0x20, 0x20, 0x20);
const QColor kCap(0x3c, 0x3c, 0x3c);
const QColor kLegend(0xb0, 0xb0, 0xb0);
const QColor kKana(0xff, 0xff, 0xff);
const QColor kSmallKana(0xff, 0xff, 0x00);
const QColor kNotInCourse(0x80, 0x80, 0x80);

// The katakana course's characters are the bytes 0xA6 (ｦ) to 0xDD (ﾝ).
bool inCourse(quint8 byte)
{
    return byte >= 0xA6 && byte <= 0xDD;
}

// A kana byte as the full-width character key caps show.
QString keyCapText(quint8 byte)
{
    const char16_t halfWidth = char16_t(0xFEC0 + byte);
    return QString(QChar(halfWidth)).normalized(QString::NormalizationForm_KC);
}

QFont font(const char *family, int pixels)
{
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    return f;
}

void drawKey(QPainter &p, const QRectF &cap, const Key &key)
{
    QPainterPath shape;
    shape.addRoundedRect(cap, 6, 6);
    p.fillPath(shape, kCap);

    // A Latin face for the legends: the Japanese one draws the backslash as a yen sign.
    p.setPen(kLegend);
    p.setFont(font("Liberation Sans", 14));
    p.drawText(cap.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(key.legend));
    if (key.evdev == 0)
        return;

    const quint8 plain = kanaAtKeyPosition(key.evdev, false);
    const quint8 shifted = kanaAtKeyPosition(key.evdev, true);
    if (plain) {
        p.setPen(inCourse(plain) ? kKana : kNotInCourse);
        p.setFont(font("IPAGothic", 30));
        p.drawText(cap.adjusted(6, 4, -8, -4), Qt::AlignRight | Qt::AlignBottom, keyCapText(plain));
    }
    if (shifted && shifted != plain) {
        p.setPen(inCourse(shifted) ? kSmallKana : kNotInCourse);
        p.setFont(font("IPAGothic", 18));
        p.drawText(cap.adjusted(6, 4, -8, -4), Qt::AlignRight | Qt::AlignTop, keyCapText(shifted));
    }
}

QImage drawLayout()
{
    const int width = 15 * kUnit + 2 * kMargin;
    const int height = int(kRows.size()) * kUnit + 2 * kMargin + kCaption;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBoard);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    for (size_t row = 0; row < kRows.size(); ++row) {
        double x = kMargin;
        const double y = kMargin + double(row) * kUnit;
        for (const Key &key : kRows[row]) {
            const QRectF cap(x + kGap / 2.0, y + kGap / 2.0, key.width * kUnit - kGap, kUnit - kGap);
            drawKey(p, cap, key);
            x += key.width * kUnit;
        }
    }
    // The Enter key spans two rows: join its two parts.
    const double enterLeft = kMargin + 13.75 * kUnit + kGap / 2.0;
    p.fillRect(QRectF(enterLeft, kMargin + 2 * kUnit - kGap, 1.25 * kUnit - kGap, 2 * kGap), kCap);

    const QRectF caption(kMargin, height - kMargin - kCaption, width - 2 * kMargin, kCaption);
    p.setFont(font("Liberation Sans", 16));
    p.setPen(kKana);
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("White: the key alone.   Yellow: with Shift.   "
                              "Grey: on the key but not in the course."));
    return image;
}

}  // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: kestrava-kanalayout <output PNG>\n";
        return 2;
    }
    // Qt would quietly draw the kana in whatever face it finds instead.
    if (QFontInfo(font("IPAGothic", 30)).family() != QStringLiteral("IPAGothic")) {
        err << "font not installed: IPAGothic\n";
        return 1;
    }
    if (!drawLayout().save(args.at(1), "PNG")) {
        err << "cannot write " << args.at(1) << "\n";
        return 1;
    }
    return 0;
}
