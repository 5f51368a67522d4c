#include "coach/kanalayoutpicture.h"

#include "coach/capoutline.h"
#include "coach/keyboardlayout.h"
#include "course/courses.h"
#include "game/keymapping.h"

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kUnit = 64;      // px per key pitch
constexpr int kGap = 4;        // px between keys
constexpr int kMargin = KANA_LAYOUT_MARGIN;

const char *const kKanaFace = "IPAGothic";
const QColor kBoard(0x20, 0x20, 0x20);
const QColor kCap(0x3c, 0x3c, 0x3c);
const QColor kLegend(0xb0, 0xb0, 0xb0);
const QColor kKana(0xff, 0xff, 0xff);
const QColor kSmallKana(0xff, 0xff, 0x00);
const QColor kNotInCourse(0x80, 0x80, 0x80);

bool inCourse(quint8 byte)
{
    return byte >= KANA_FIRST && byte <= KANA_LAST;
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

// The rows that carry kana: Esc above them and the row of Ctrl and the space
// bar below them have none.
QRectF kanaRows(const KeyboardLayout &layout)
{
    QRectF rows;
    for (const KeyCap &key : layout.keys)
        if (key.kana)
            rows = rows.united(key.rect);
    return QRectF(0, rows.top(), layout.size.width(), rows.height());
}

void drawKey(QPainter &p, const KeyCap &key, QPointF origin)
{
    p.fillPath(capOutline(key, kUnit, origin, kGap / 2.0, 6), kCap);
    const QRectF cap = capFace(key, kUnit, origin, kGap / 2.0);

    // A Latin face for the legends: the Japanese one draws the backslash as a yen sign.
    p.setPen(kLegend);
    p.setFont(font("Liberation Sans", 14));
    p.drawText(cap.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, key.latin);

    // Every kana the game reads from the key with Shift, also the one the
    // board has a key of its own for (ｰ on - as well as on ¥): the picture
    // shows all that the game takes, where the coach lights one key.
    const quint8 plain = plainKana(key);
    const quint8 shifted = key.kana ? kanaAtKeyPosition(key.evdev, true) : 0;
    if (plain) {
        p.setPen(inCourse(plain) ? kKana : kNotInCourse);
        p.setFont(font(kKanaFace, 30));
        p.drawText(cap.adjusted(6, 4, -8, -4), Qt::AlignRight | Qt::AlignBottom, keyCapText(plain));
    }
    if (shifted && shifted != plain) {
        p.setPen(inCourse(shifted) ? kSmallKana : kNotInCourse);
        p.setFont(font(kKanaFace, 18));
        p.drawText(cap.adjusted(6, 4, -8, -4), Qt::AlignRight | Qt::AlignTop, keyCapText(shifted));
    }
}

}  // namespace

QImage drawKanaLayout(const QString &caption)
{
    const KeyboardLayout &layout = mainBlock(Board::Jis);
    const QRectF rows = kanaRows(layout);
    const int band = caption.isEmpty() ? 0 : KANA_LAYOUT_CAPTION_HEIGHT;
    const int width = int(rows.width() * kUnit) + 2 * kMargin;
    const int height = int(rows.height() * kUnit) + 2 * kMargin + band;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBoard);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The keyboard's top left, so that the first kana row comes out at the margin.
    const QPointF origin(kMargin, kMargin - rows.top() * kUnit);
    for (const KeyCap &key : layout.keys)
        if (rows.contains(key.rect))
            drawKey(p, key, origin);

    if (band) {
        const QRectF below(kMargin, height - kMargin - band, width - 2 * kMargin, band);
        p.setFont(font("Liberation Sans", 16));
        p.setPen(kKana);
        p.drawText(below, Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
    return image;
}

bool kanaLayoutFaceInstalled()
{
    return QFontInfo(font(kKanaFace, 30)).family() == QString::fromUtf8(kKanaFace);
}
