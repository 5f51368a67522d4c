// The least a Qt Widgets program spends on the game's animation, as the floor
// its CPU in play is measured against: a black field of the play field's size
// showing one bold IPAGothic glyph for the visible time of every tick, then
// erasing it, repainting only the glyph's rectangle and nothing else. The
// glyph steps down the field as the game's does and starts again at the top.
//
//   bench-yardstick LEVEL      (1 初級, 2 中級, 3 上級)
//
// The pace of a level comes from the game's own slider arithmetic, with the
// sliders where the level puts them. It prints "period_ms=… visible_ms=…" and
// runs until it is ended.

#include "course/levels.h"
#include "course/speed.h"
#include "game/gamerules.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class Field : public QWidget
{
public:
    Field(int periodMs, int visibleMs)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(201, 297);
        setWindowTitle(QStringLiteral("Yardstick"));
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(18);
        font.setBold(true);
        font.setStyleStrategy(QFont::NoAntialias);
        setFont(font);
        m_glyph.setTextFormat(Qt::PlainText);
        m_glyph.prepare(QTransform(), font);
        const QFontMetrics metrics(font);
        m_box = QRect(0, 0, metrics.horizontalAdvance(m_glyph.text()), metrics.height());
        m_step = metrics.height() / 3;

        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(periodMs);
        m_erase.setTimerType(Qt::PreciseTimer);
        m_erase.setSingleShot(true);
        m_erase.setInterval(visibleMs);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            m_box.moveTop(m_box.bottom() + m_step > height() ? 0 : m_box.top() + m_step);
            m_shown = true;
            update(m_box);
            m_erase.start();
        });
        connect(&m_erase, &QTimer::timeout, this, [this] {
            m_shown = false;
            update(m_box);
        });
        m_tick.start();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        if (m_shown) {
            painter.setPen(QColor(0, 255, 0));
            painter.drawStaticText(m_box.topLeft(), m_glyph);
        }
    }

private:
    QStaticText m_glyph{QStringLiteral("ｱ")};
    QRect m_box;
    int m_step = 0;
    bool m_shown = false;
    QTimer m_tick, m_erase;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const qint16 level = argc > 1 ? qint16(std::atoi(argv[1])) : LEVEL_1;
    const LevelInfo *info = levelInfo(level);
    if (!info) {
        std::fprintf(stderr, "usage: bench-yardstick LEVEL   (1, 2 or 3)\n");
        return 2;
    }
    const int periodMs = tickIntervalMs(info->speed.start, info->timer.start);
    const auto visible = visiblePhase(info->cpu.start, info->speed.start,
                                      blinkFactorFor(info->blink.start));
    const int visibleMs = int(std::chrono::round<std::chrono::milliseconds>(visible).count());
    std::printf("period_ms=%d visible_ms=%d\n", periodMs, visibleMs);
    std::fflush(stdout);
    Field field(periodMs, visibleMs);
    field.show();
    return QApplication::exec();
}
