#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <mutex>

class QEventLoop;

// The one way the game waits: a nested event loop that keeps painting and
// running timers but holds key and mouse events back, so they reach the
// window afterwards in the order they were typed. A hold ends when its bound
// has passed, or earlier when release() is called (from any thread: a sound
// that has ended says so from the audio thread).
class InputHold
{
public:
    // Forgets an earlier release(): call before starting what will release.
    void arm();

    // Holds for at most `bound`. Returns true when release() ended the hold
    // (or had been called since arm()), false when the bound ran out.
    bool hold(std::chrono::nanoseconds bound);

    // Ends the current hold, or the next one if none is running yet.
    void release();

private:
    std::mutex m_mutex;
    QEventLoop *m_loop = nullptr;  // the running hold, guarded by m_mutex
    std::atomic<bool> m_released{false};
};
