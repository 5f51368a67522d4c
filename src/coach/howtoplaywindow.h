#pragma once

#include <QWidget>

class QTextBrowser;

// 使い方: the game's rules, the kana layout and where the coach's figures
// come from, in a window of its own beside the coach's, so the guide stays
// in view while the player reads, and the page has the room the picture
// takes at its own size.
class HowToPlayWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HowToPlayWindow(QWidget *parent = nullptr);

    QTextBrowser *text() const { return m_text; }
    // Wide enough for the picture at its own size; the window opens at
    // this size where the screen holds it.
    QSize sizeHint() const override;

private:
    QTextBrowser *m_text = nullptr;
    int m_pictureWidth = 0;
};
