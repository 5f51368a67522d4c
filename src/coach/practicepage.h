#pragma once

#include "coach/kanalesson.h"
#include "coach/keyboardlayout.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QWidget>

class KeyboardView;
class PracticeStore;
class QLabel;
class QSpinBox;

// 練習: the learner types the kana shown, one at a time, with no clock
// against them. The guide lights the key to press and flashes a wrong one;
// keys are read by where they sit, as the game reads them in its katakana
// course, so any keyboard layout types the same kana. What is typed goes to
// the lesson (which kana come next, when one more is taken in) and to
// `store`, which may be none.
class PracticePage : public QWidget
{
    Q_OBJECT

public:
    PracticePage(PracticeStore *store, Board board, QWidget *parent = nullptr);

    void setBoard(Board board);
    // The draws of the next kana (tests give a seeded one).
    void setRandomSource(QRandomGenerator random) { m_random = random; }

    const KanaLesson &lesson() const { return m_lesson; }
    quint8 asked() const { return m_asked; }
    KeyboardView *guide() const { return m_guide; }

    // Takes up the lessons the store has, as long as nothing was typed here
    // yet: a store that could not be read at the start may answer later.
    void reload();

signals:
    void kanaLearned(quint8 kana);
    // Something the history shows changed: an attempt or a kana taken in.
    void practised();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ask();
    void judge(qint16 code);
    void showFigures();
    void load();

    PracticeStore *m_store;
    Board m_board;
    KanaLesson m_lesson;
    QRandomGenerator m_random;
    quint8 m_asked = 0;
    QElapsedTimer m_sinceLastKey;
    bool m_typed = false;

    QLabel *m_character = nullptr;
    QLabel *m_finger = nullptr;
    QLabel *m_progress = nullptr;
    QLabel *m_figures = nullptr;
    QSpinBox *m_target = nullptr;
    KeyboardView *m_guide = nullptr;
};
