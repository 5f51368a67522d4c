#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>

#include <chrono>

class QKeyEvent;
class QWidget;

// While alive, keeps from `box` the input the player did not mean for it:
// the keys the waits still hold, everything that comes before the box is on
// screen, and key presses in the first moments after it appeared. Keys typed
// in a game's last moments were meant for the game, and a Return among them
// must not close a box the player has not read, nor letters typed on become
// a name. A key released (or repeating) that went down before the box took
// keys is not the box's either. Then keys work at once, as usual.
class FreshInputOnly : public QObject
{
public:
    // Faster than anyone reacts to a box appearing, slower than a key the
    // player had already sent on its way when it appeared.
    static constexpr std::chrono::milliseconds kUnseen{300};
    // Should the window system never say that the box is shown, it counts as
    // shown after this long.
    static constexpr std::chrono::milliseconds kLongestUnshown{1000};

    explicit FreshInputOnly(QWidget &box);
    ~FreshInputOnly() override;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool boxShown();
    bool keyIsTheBoxs(const QKeyEvent &key);

    QWidget &m_box;
    QElapsedTimer m_since;    // since the box was made
    qint64 m_shownAtMs = -1;  // on m_since's clock
    QSet<quint32> m_down;     // keys that went down once the box took keys
    // The last release dropped, of a key that went down before: a repeat of
    // that key comes as a release and a press at the same moment.
    quint32 m_droppedReleaseKey = 0;
    quint64 m_droppedReleaseTime = 0;
};
