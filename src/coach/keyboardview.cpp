/*
 * Paints the coach's keyboard, scaled to the widget and centred in it, either as a guide with the
 * lit key, a flashed miss and finger tints, or as a heat map of misses. The setters only store
 * what to show and ask for a repaint; paintEvent then works out every colour, place and legend
 * afresh from that state and the current widget size. Positions all derive from scale and origin,
 * so keys, labels and the rectangles handed to callers agree. Setting heat switches to the map,
 * which takes precedence over the guide's colours.
 */
#include "coach/keyboardview.h"

#include "coach/gamerecord.h"
#include "coach/capoutline.h"
#include "coach/legendcolor.h"
#include "course/courses.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kBackground(0x20, 0x20, 0x24);
// The reddest a heat map goes: dark enough that a white legend reads on
// every shade between it and a plain key.
const QColor kMostMissed(0xb0, 0x18, 0x18);
// This and the sizes below are fractions of a key pitch and are multiplied by scale() before use:
// at 50 px a pitch, a small legend is 16 px and a large one 23 px.
constexpr double kGap = 0.06;     // between two caps, in key pitches
constexpr double kRadius = 0.08;  // of a cap's corners
constexpr double kPadding = 0.07; // between a cap's edge and its legends
constexpr double kSmallLegend = 0.32;  // Latin legends and shifted kana
constexpr double kLargeLegend = 0.46;  // the kana of the key alone

// Blends from the plain key to the reddest by the key's share of the highest count. With a highest
// count of 10, one miss gives t = 0.4, five give 0.67 and ten give 1.
QColor heatColor(int misses, int most)
{
    if (misses <= 0 || most <= 0)
        return KeyboardView::kKeyColor;
    // Even one miss shows: the first shade is a third of the way to the reddest.
    const double t = 1.0 / 3 + 2.0 / 3 * std::clamp(double(misses) / most, 0.0, 1.0);
    const QColor &from = KeyboardView::kKeyColor;
    return QColor::fromRgbF(float(from.redF() + t * (kMostMissed.redF() - from.redF())),
                            float(from.greenF() + t * (kMostMissed.greenF() - from.greenF())),
                            float(from.blueF() + t * (kMostMissed.blueF() - from.blueF())));
}

// The floor matters on a tiny widget, where the size would truncate to 0, which Qt does not accept
// as a pixel size.
QFont legendFont(const QFont &base, double pixels, int smallest = 6)
{
    QFont font = base;
    font.setPixelSize(std::max(smallest, int(pixels)));
    return font;
}

// A legend too long for its cap (Backspace on a narrow key) is set smaller
// rather than cut.
QFont fittedFont(const QFont &font, const QString &text, double width, int smallest = 6)
{
    // The font must have been set in pixels, since pixelSize() is -1 for one set in points. A text
    // 80 px wide in a room of 60 goes from 20 px to 15 px.
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || advance <= 0)
        return font;
    return legendFont(font, font.pixelSize() * width / advance, smallest);
}

}  // namespace

// Also the start of the heat map's blend and the tint of a key without a finger, so changing it
// shifts all three.
const QColor KeyboardView::kKeyColor(0x3a, 0x3a, 0x40);
const QColor KeyboardView::kLitColor(0xf0, 0xc0, 0x20);
const QColor KeyboardView::kShiftLitColor(0xf0, 0xe0, 0x90);
const QColor KeyboardView::kMissColor(0xc0, 0x18, 0x18);

// The same finger of either hand shares a colour. Without a default label, compilers can warn when
// a new Finger is not handled.
QColor KeyboardView::fingerTint(Finger finger)
{
    switch (finger) {
    case Finger::LeftLittle:
    case Finger::RightLittle: return QColor(0x6e, 0x38, 0x78);  // violet
    case Finger::LeftRing:
    case Finger::RightRing: return QColor(0x2a, 0x50, 0x90);  // blue
    case Finger::LeftMiddle:
    case Finger::RightMiddle: return QColor(0x1d, 0x66, 0x66);  // teal
    case Finger::LeftIndex:
    case Finger::RightIndex: return QColor(0x3a, 0x6a, 0x2a);  // green
    case Finger::Thumb: return QColor(0x64, 0x64, 0x74);  // slate, lighter than a plain key
    case Finger::None: break;
    }
    return kKeyColor;
}

KeyboardView::KeyboardView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyboard"));
    m_flashTimer.setSingleShot(true);
    m_flashTimer.setInterval(FLASH_MS);
    // The timeout only repaints and leaves m_flashed as it is; fillOf asks flashed() and not the
    // member. update is overloaded, hence the qOverload for the one without arguments.
    connect(&m_flashTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

// The lit key and a running flash belong to the course shown before, so both are dropped. The heat
// is kept.
void KeyboardView::showBoard(Board board, qint16 course)
{
    m_board = board;
    m_course = course;
    m_lit = {};
    m_flashTimer.stop();
    updateGeometry();
    update();
}

void KeyboardView::setLit(LitKey key)
{
    m_lit = key;
    update();
}

void KeyboardView::flashMiss(LitKey key)
{
    // A code without a key on the board leaves an earlier flash running.
    if (key.evdev == 0)
        return;
    m_flashed = key;
    // Restarts a running timer, so a second miss in quick succession is shown for its full time.
    m_flashTimer.start();
    update();
}

// Counts are per character and not per key. An empty hash still turns the map on, with every key
// plain.
void KeyboardView::setHeat(const QHash<quint8, int> &missesByCharacter)
{
    m_heatMap = true;
    m_heat = missesByCharacter;
    update();
}

// heatLabels measures with this font and drawHeatLabels draws with it, so the measured widths
// hold.
QFont KeyboardView::heatFont(bool bold) const
{
    QFont heat = font();
    heat.setPixelSize(std::max(7, int(scale() * 0.32)));
    heat.setBold(bold);
    return heat;
}

// Finds the characters of a key by asking for the lit key of each code in the course and keeping
// those that land here. The list is empty for an unknown course or a key outside the drawn layout,
// and paintEvent then falls back to the plain legends.
QList<KeyboardView::HeatLabel> KeyboardView::heatLabels(int evdev) const
{
    QList<HeatLabel> labels;
    const CourseInfo *course = courseInfo(m_course);
    const QRectF key = keyRect(evdev);
    if (!course || key.isNull())
        return labels;
    const double s = scale();
    const QRectF inner = key.adjusted(s * 0.08, s * 0.04, -s * 0.08, -s * 0.04);
    const QFontMetricsF characterMetrics(heatFont(false));
    const QFontMetricsF countMetrics(heatFont(true));
    // An int counter, because a quint8 one could never pass a last code of 0xFF.
    for (int byte = course->firstCode; byte <= course->lastCode; ++byte) {
        const LitKey lit = litKeyFor(m_board, m_course, quint8(byte));
        if (lit.evdev != evdev)
            continue;
        // A shifted character takes the upper half of the cap and an unshifted one the lower: on
        // key 4 in the katakana course, ｧ stands above ｱ.
        const QRectF line(inner.left(), lit.shift ? inner.top() : inner.center().y(), inner.width(),
                          inner.height() / 2);
        const QString character = characterText(quint8(byte));
        const QRectF glyph(line.left(), line.top(), characterMetrics.horizontalAdvance(character), line.height());
        const int misses = m_heat.value(quint8(byte));
        QRectF count;
        if (misses > 0) {
            // The count gets what the character leaves of the line, less a small gap, and is set
            // against the right edge. When it needs more, the rectangle stays at the room and
            // drawHeatLabels shrinks the digits to it.
            const double room = line.right() - glyph.right() - s * 0.06;
            const double width = std::min(room, countMetrics.horizontalAdvance(QString::number(misses)));
            count = QRectF(line.right() - width, line.top(), width, line.height());
        }
        labels << HeatLabel{quint8(byte), misses, glyph, count};
    }
    return labels;
}

void KeyboardView::drawHeatLabels(QPainter &painter, const QList<HeatLabel> &labels) const
{
    const QFont plain = heatFont(false);
    const QFont bold = heatFont(true);
    for (const HeatLabel &label : labels) {
        painter.setFont(plain);
        painter.drawText(label.character, Qt::AlignLeft | Qt::AlignVCenter, characterText(label.byte));
        if (label.misses <= 0)
            continue;
        const QString count = QString::number(label.misses);
        // A count too wide for its room is set smaller, never over the character.
        painter.setFont(fittedFont(bold, count, label.count.width(), 5));
        painter.drawText(label.count, Qt::AlignRight | Qt::AlignVCenter, count);
    }
}

// Hides QWidget::layout(): inside this class the name means the keys being drawn.
const KeyboardLayout &KeyboardView::layout() const
{
    return m_course == COURSE_T ? tenKeyPad() : mainBlock(m_board);
}

// Pixels per key pitch, the smaller of the two ratios so that the whole keyboard fits. A board of
// 15 by 6.25 in 900 by 300 px allows 60 and 48, so 48 is used, and origin() then centres its 720
// px with 90 px on either side.
double KeyboardView::scale() const
{
    const QSizeF size = layout().size;
    return std::min(width() / size.width(), height() / size.height());
}

QPointF KeyboardView::origin() const
{
    const QSizeF drawn = layout().size * scale();
    return QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
}

QRectF KeyboardView::keyboardRect() const
{
    return QRectF(origin(), layout().size * scale());
}

// Null when the drawn layout lacks the key, as with a main-block key in the ten-key course.
QRectF KeyboardView::keyRect(int evdev) const
{
    for (const KeyCap &key : layout().keys)
        if (key.evdev == evdev)
            return capFace(key, scale(), origin(), kGap * scale());
    return {};
}

// Taken from the main block even when the pad is shown, so changing course does not resize the
// widget.
QSize KeyboardView::sizeHint() const
{
    return (mainBlock(m_board).size * PREFERRED_PITCH).toSize();
}

QSize KeyboardView::minimumSizeHint() const
{
    return (mainBlock(m_board).size * SMALLEST_PITCH).toSize();
}

// The order is the precedence: a miss on the lit key shows as a miss, and the finger tint is left
// for keys nothing else claims. No cap has code 0, so an unset lit key matches none.
QColor KeyboardView::fillOf(const KeyCap &key, const QHash<int, int> &keyHeat, int mostMissed) const
{
    if (m_heatMap)
        return heatColor(keyHeat.value(key.evdev), mostMissed);
    if (flashed().evdev == key.evdev)
        return kMissColor;
    if (m_lit.evdev == key.evdev)
        return kLitColor;
    if (m_lit.shift && (key.evdev == EVDEV_LEFTSHIFT || key.evdev == EVDEV_RIGHTSHIFT))
        return kShiftLitColor;
    return fingerTint(fingerForCourseKey(m_course, key.evdev));
}

void KeyboardView::drawLegends(QPainter &painter, const KeyCap &key, const QRectF &face) const
{
    const double s = scale();
    const QRectF inner = face.adjusted(s * kPadding, s * kPadding / 2, -s * kPadding, -s * kPadding / 2);
    const QFont small = legendFont(font(), s * kSmallLegend);
    const QFont large = legendFont(font(), s * kLargeLegend);
    // Latin legends on the left, the shifted one above; kana on the right.
    // The pad's digits and signs are what the ten-key course types: as
    // large as kana.
    const bool sign = !key.kana && key.latin.size() == 1;
    // Only the pad has one-character legends on keys without kana. Names such as Backspace are the
    // ones that may need shrinking.
    painter.setFont(key.kana ? small : sign ? large : fittedFont(small, key.latin, inner.width()));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, key.latin);
    // The key's own legend may have been set large or shrunk; the upper ones are always small.
    painter.setFont(small);
    if (!key.latinShifted.isEmpty())
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, key.latinShifted);
    if (const quint8 shifted = shiftedKana(m_board, key))
        painter.drawText(inner, Qt::AlignRight | Qt::AlignTop, characterText(shifted));
    if (const quint8 plain = plainKana(key)) {
        painter.setFont(large);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignBottom, characterText(plain));
    }
}

void KeyboardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    const double s = scale();
    const QPointF at = origin();
    // A key's misses are those of the characters it types.
    QHash<int, int> keyHeat;
    // Characters sharing a key add up: 3 misses of ｱ and 2 of ｧ give key 4 a heat of 5.
    for (auto it = m_heat.cbegin(); it != m_heat.cend(); ++it)
        keyHeat[litKeyFor(m_board, m_course, it.key()).evdev] += it.value();
    // max_element returns the end iterator for an empty range, which must not be read; 0 makes
    // heatColor leave every key plain.
    const int most = keyHeat.isEmpty() ? 0 : *std::max_element(keyHeat.cbegin(), keyHeat.cend());
    for (const KeyCap &key : layout().keys) {
        const QColor fill = fillOf(key, keyHeat, most);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(capOutline(key, s, at, kGap * s, kRadius * s));
        // Set anew for each key, since the outline is drawn without a pen and the legend colour
        // depends on the fill.
        painter.setPen(legendColorOn(fill));
        // A heat map's key of the course shows its characters and their
        // counts; the other keys keep their legends.
        if (const QList<HeatLabel> labels = m_heatMap ? heatLabels(key.evdev) : QList<HeatLabel>(); !labels.isEmpty())
            drawHeatLabels(painter, labels);
        else
            drawLegends(painter, key, capFace(key, s, at, kGap * s));
    }
}
