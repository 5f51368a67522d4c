#pragma once

#include "game/gameevents.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

class GameBusInterface;
class QWidget;

// The game's events on the session bus: the game owns the name
// org.kestrava.Kestrava and sends each event as a signal of the interface
// org.kestrava.Game1 on /org/kestrava/Game, stamped with the monotonic clock
// in microseconds (docs/dbus-interface.md). Other programs, such as the
// coach, follow a game through it; the game answers what it is asked about
// its state and reads nothing else from the bus.
class GameBus : public QObject
{
    Q_OBJECT

public:
    // Follows the game's events from now on, off the bus: made before the
    // window, it knows the course and level the game starts in.
    explicit GameBus(GameEvents &events, QObject *parent = nullptr);
    ~GameBus() override;

    // Puts the game on the session bus when there is one and the name is
    // free, answering for `window`; false otherwise, and then nothing about
    // the game changes.
    bool publish(QWidget &window);

    // Microseconds of the monotonic clock, the time base of every signal.
    static qulonglong timestamp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Emits one of the interface's signals on its thread.
    void relay(const std::function<void(GameBusInterface *)> &emitSignal);
    void stopAnswering();

    QPointer<QWidget> m_window;
    int m_course = 0;
    int m_level = 0;
    // On the bus: the object callers reach, answering on its own thread.
    std::unique_ptr<GameBusInterface> m_interface;
    QThread m_answers;
};
