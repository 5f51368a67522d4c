#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// While alive, drops the player's input that reaches the program before `box`
// is on screen, and the input the waits still hold: keys typed in a game's
// last moments were meant for the game, and a Return among them must not
// close a box the player has not seen. Input that comes once the box is
// shown works as usual (and after a second in any case, should the window
// system never say that the box is shown).
class FreshInputOnly : public QObject
{
public:
    explicit FreshInputOnly(QWidget &box);
    ~FreshInputOnly() override;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool boxShown();

    QWidget &m_box;
    bool m_shown = false;
    QElapsedTimer m_since;
};
