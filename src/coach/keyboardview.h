#pragma once

#include "coach/fingers.h"
#include "coach/keyboardlayout.h"

#include <QColor>
#include <QHash>
#include <QTimer>
#include <QWidget>

class QPainter;

// A keyboard drawn to scale, each key with its Latin legends and the kana the
// game reads there. As a guide it tints each key by the finger that types it,
// lights the key to press (and Shift with it) and flashes a wrongly pressed
// key red; as a heat map it tints each key by how often its characters were
// missed instead and sets each character's own count beside it.
class KeyboardView : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardView(QWidget *parent = nullptr);

    // The main block of `board`, or the ten-key pad for the ten-key course.
    void showBoard(Board board, qint16 course);
    Board board() const { return m_board; }
    qint16 course() const { return m_course; }

    void setLit(LitKey key);
    LitKey lit() const { return m_lit; }
    // Red for a moment; a second miss restarts it.
    void flashMiss(LitKey key);
    LitKey flashed() const { return m_flashTimer.isActive() ? m_flashed : LitKey(); }

    // Misses per character of the course shown; from the first call on the
    // view is a heat map instead of a guide. Characters that share a key
    // (ｳ and ｩ) keep their own counts; the key's tint is their sum.
    void setHeat(const QHash<quint8, int> &missesByCharacter);
    bool isHeatMap() const { return m_heatMap; }

    // A course character on a heat map's key and its misses: the character
    // on the left, shifted above and plain below, its count on the right of
    // the same line, shrunk where it would reach the character.
    struct HeatLabel
    {
        quint8 byte;
        int misses;
        QRectF character;
        QRectF count;
    };
    QList<HeatLabel> heatLabels(int evdev) const;

    // The key's cap in widget pixels (the upper part of an L-shaped Enter);
    // empty when the board shown has no such key.
    QRectF keyRect(int evdev) const;
    // Where the keyboard is drawn: as large as the widget allows, centred.
    QRectF keyboardRect() const;

    // The main block at the key pitch it reads best at, and at the least.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int FLASH_MS = 600;
    // Pixels to the key pitch: at 48 the kana legends are about 18 px high,
    // legible at arm's length; below 24 they are hard to make out at all.
    static constexpr int PREFERRED_PITCH = 48;
    static constexpr int SMALLEST_PITCH = 24;

    static const QColor kKeyColor;
    static const QColor kLitColor;
    static const QColor kShiftLitColor;
    static const QColor kMissColor;
    // A guide's key at rest, by its finger: the same for both hands, dark
    // and dull beside the lit yellow and the red flash, one hue apart from
    // the next finger's; a key no finger types keeps kKeyColor.
    static QColor fingerTint(Finger finger);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const KeyboardLayout &layout() const;
    double scale() const;
    QPointF origin() const;
    QColor fillOf(const KeyCap &key, const QHash<int, int> &keyHeat, int mostMissed) const;
    void drawLegends(QPainter &painter, const KeyCap &key, const QRectF &face) const;
    QFont heatFont(bool bold) const;
    void drawHeatLabels(QPainter &painter, const QList<HeatLabel> &labels) const;

    Board m_board = Board::Jis;
    qint16 m_course = 0;
    LitKey m_lit;
    LitKey m_flashed;
    QTimer m_flashTimer;
    bool m_heatMap = false;
    QHash<quint8, int> m_heat;
};
