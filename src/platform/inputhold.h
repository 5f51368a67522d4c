#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

class QEventLoop;

// The one way the game waits: a nested event loop that keeps painting and
// running timers but holds the player's keys and mouse back, so they reach
// the window afterwards in the order they were typed. A hold ends when its
// bound has passed, or earlier when release() is called (from any thread: a
// sound that has ended says so from the audio thread). No hold lasts longer
// than kLongest, whatever it is asked for.
//
// The input is held by the game itself rather than left in Qt's queue: Qt
// would also hold a window's close request there, and a close must end the
// program during a wait as it does between waits. It also lets the game say
// when the held keys are judged (deliverHeld()), instead of leaving that to
// whichever of Qt's event sources happens to run first after the wait.
class InputHold
{
public:
    static constexpr std::chrono::seconds kLongest{5};

    // The most input events all waits hold until they are delivered: a
    // player types a few dozen keys in the longest wait, each a press and a
    // release, and a run of mouse moves takes one. What comes beyond is
    // dropped, with a warning when the rest is delivered, so that a flood
    // (a stuck key repeating, a program typing) neither grows the game's
    // memory nor keeps it busy long after the wait.
    static constexpr int kMostHeld = 512;

    // Forgets an earlier release(): call before starting what will release.
    void arm();

    // Holds for at most `bound` (and at most kLongest). Returns true when
    // release() ended the hold (or had been called since arm()), false when
    // the bound ran out.
    bool hold(std::chrono::nanoseconds bound);

    // Ends the current hold, or the next one if none is running yet.
    void release();

    // Hands the input held so far to where it was going, in the order it
    // came; input that comes meanwhile queues behind it. Input for a window
    // closed meanwhile (a close request during a wait a key started) is
    // dropped, so the program ends as promptly as the close asks. Called by
    // itself right after every hold that held something; call it earlier to
    // have the held keys judged before whatever the caller does next.
    static void deliverHeld();

    // Forgets the held input: keys typed before a box appeared are not its answer.
    static void discardHeld();

    InputHold();
    ~InputHold();
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

private:
    // The loop and the timer that bound it, made at the first hold and used
    // by every hold after it: the game waits on every tick.
    struct Waiting;
    std::unique_ptr<Waiting> m_waiting;
    bool m_inHold = false;

    std::mutex m_mutex;
    QEventLoop *m_loop = nullptr;  // the running hold, guarded by m_mutex
    unsigned m_holdNumber = 0;     // counts the holds, guarded by m_mutex
    std::atomic<bool> m_released{false};
};
