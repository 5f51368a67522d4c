#pragma once

#include "coach/keyboardlayout.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

// A keyboard drawn to scale, each key with its Latin legends and the kana the
// game reads there. As a guide it lights the key to press (and Shift with
// it) and flashes a wrongly pressed key red; as a heat map it tints each key
// by how often its character was missed.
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

    // Misses per key (evdev); empty for none. Shown instead of the guide.
    void setHeat(const QHash<int, int> &missesByKey);

    // The key's rectangle in widget pixels (the first cap of an L-shaped Enter).
    QRectF keyRect(int evdev) const;

    QSize sizeHint() const override;

    static constexpr int FLASH_MS = 600;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const KeyboardLayout &layout() const;
    double scale() const;

    Board m_board = Board::Jis;
    qint16 m_course = 0;
    LitKey m_lit;
    LitKey m_flashed;
    QTimer m_flashTimer;
    QHash<int, int> m_heat;
};
