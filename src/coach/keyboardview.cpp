#include "coach/keyboardview.h"

#include "coach/gamerecord.h"
#include "course/courses.h"

#include <QPainter>

#include <algorithm>

namespace {

const QColor kBackground(0x20, 0x20, 0x24);
const QColor kKey(0x3a, 0x3a, 0x40);
const QColor kLegend(0xe8, 0xe8, 0xe8);
const QColor kLit(0xf0, 0xc0, 0x20);
const QColor kShiftLit(0xf0, 0xe0, 0x90);
const QColor kMiss(0xe0, 0x20, 0x20);
constexpr double kGap = 0.06;  // between two caps, in key pitches

QColor heatColor(int misses, int most)
{
    if (misses <= 0 || most <= 0)
        return kKey;
    const double t = std::clamp(double(misses) / most, 0.0, 1.0);
    return QColor::fromRgbF(float(0.35 + 0.6 * t), float(0.30 * (1 - t) + 0.1), float(0.2 * (1 - t) + 0.1));
}

}  // namespace

KeyboardView::KeyboardView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyboard"));
    m_flashTimer.setSingleShot(true);
    m_flashTimer.setInterval(FLASH_MS);
    connect(&m_flashTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setMinimumSize(300, 100);
}

void KeyboardView::showBoard(Board board, qint16 course)
{
    m_board = board;
    m_course = course;
    m_lit = {};
    m_flashTimer.stop();
    update();
}

void KeyboardView::setLit(LitKey key)
{
    m_lit = key;
    update();
}

void KeyboardView::flashMiss(LitKey key)
{
    if (key.evdev == 0)
        return;
    m_flashed = key;
    m_flashTimer.start();
    update();
}

void KeyboardView::setHeat(const QHash<quint8, int> &missesByCharacter)
{
    m_heatMap = true;
    m_heat = missesByCharacter;
    update();
}

QFont KeyboardView::heatFont(bool bold) const
{
    QFont heat = font();
    heat.setPixelSize(std::max(7, int(scale() * 0.32)));
    heat.setBold(bold);
    return heat;
}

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
    for (int byte = course->firstCode; byte <= course->lastCode; ++byte) {
        const LitKey lit = litKeyFor(m_board, m_course, quint8(byte));
        if (lit.evdev != evdev)
            continue;
        const QRectF line(inner.left(), lit.shift ? inner.top() : inner.center().y(), inner.width(),
                          inner.height() / 2);
        const QString character = characterText(quint8(byte));
        const QRectF glyph(line.left(), line.top(), characterMetrics.horizontalAdvance(character), line.height());
        const int misses = m_heat.value(quint8(byte));
        QRectF count;
        if (misses > 0) {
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
        QFont fitted = bold;
        const double wanted = QFontMetricsF(bold).horizontalAdvance(count);
        if (wanted > label.count.width() && wanted > 0)
            fitted.setPixelSize(std::max(5, int(bold.pixelSize() * label.count.width() / wanted)));
        painter.setFont(fitted);
        painter.drawText(label.count, Qt::AlignRight | Qt::AlignVCenter, count);
    }
}

const KeyboardLayout &KeyboardView::layout() const
{
    return m_course == COURSE_T ? tenKeyPad() : mainBlock(m_board);
}

double KeyboardView::scale() const
{
    const QSizeF size = layout().size;
    return std::min(width() / size.width(), height() / size.height());
}

QRectF KeyboardView::keyRect(int evdev) const
{
    const double s = scale();
    for (const KeyCap &key : layout().keys)
        if (key.evdev == evdev)
            return QRectF(key.rect.x() * s, key.rect.y() * s, key.rect.width() * s,
                          key.rect.height() * s)
                .adjusted(kGap * s, kGap * s, -kGap * s, -kGap * s);
    return {};
}

QSize KeyboardView::sizeHint() const
{
    return QSize(600, 200);
}

void KeyboardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    const double s = scale();
    const bool heat = m_heatMap;
    // A key's misses are those of the characters it types.
    QHash<int, int> keyHeat;
    for (auto it = m_heat.cbegin(); it != m_heat.cend(); ++it)
        keyHeat[litKeyFor(m_board, m_course, it.key()).evdev] += it.value();
    const int most = keyHeat.isEmpty() ? 0 : *std::max_element(keyHeat.cbegin(), keyHeat.cend());
    const bool shiftLit = !heat && m_lit.shift;
    const LitKey flashed = this->flashed();
    QFont small = font();
    small.setPixelSize(std::max(6, int(s * 0.22)));
    QFont large = font();
    large.setPixelSize(std::max(8, int(s * 0.42)));

    for (const KeyCap &key : layout().keys) {
        const QRectF r(key.rect.x() * s + kGap * s, key.rect.y() * s + kGap * s,
                       key.rect.width() * s - 2 * kGap * s, key.rect.height() * s - 2 * kGap * s);
        QColor fill = kKey;
        if (heat)
            fill = heatColor(keyHeat.value(key.evdev), most);
        else if (flashed.evdev == key.evdev)
            fill = kMiss;
        else if (m_lit.evdev == key.evdev)
            fill = kLit;
        else if (shiftLit && (key.evdev == EVDEV_LEFTSHIFT || key.evdev == EVDEV_RIGHTSHIFT))
            fill = kShiftLit;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(r, s * 0.08, s * 0.08);

        const bool dark = fill.lightness() > 150;
        painter.setPen(dark ? Qt::black : kLegend);
        // A heat map's key of the course shows its characters and their
        // counts; the other keys keep their legends.
        if (const QList<HeatLabel> labels = heat ? heatLabels(key.evdev) : QList<HeatLabel>(); !labels.isEmpty()) {
            drawHeatLabels(painter, labels);
            continue;
        }
        const QRectF inner = r.adjusted(s * 0.08, s * 0.04, -s * 0.08, -s * 0.04);
        // Latin legends on the left, the shifted one above; kana on the right.
        painter.setFont(small);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, key.latin);
        if (!key.latinShifted.isEmpty())
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, key.latinShifted);
        if (const quint8 shifted = shiftedKana(m_board, key))
            painter.drawText(inner, Qt::AlignRight | Qt::AlignTop, characterText(shifted));
        if (const quint8 plain = plainKana(key)) {
            painter.setFont(large);
            painter.drawText(inner, Qt::AlignRight | Qt::AlignBottom, characterText(plain));
        }
    }
}
