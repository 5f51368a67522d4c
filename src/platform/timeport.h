#pragma once

#include <QDate>

#include <chrono>

// Time and chance as the game sees them: today's date, a random source that
// the game re-seeds from the clock, a monotonic clock, and the wait in which
// the game holds the player's input while the window goes on painting. The
// game gets one of these at start-up; tests give it one whose waits are
// instant but recorded.
class TimePort
{
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~TimePort() = default;

    virtual QDate today() = 0;

    // Re-seeds the random source from the clock.
    virtual void seedFromClock() = 0;
    // A number drawn uniformly from [0, 1).
    virtual double uniform() = 0;

    // Monotonic time since an arbitrary origin.
    virtual Duration now() = 0;

    // Holds the user-interface thread for `duration` (5 s at most): the
    // window paints and timers run, but key and mouse events are held and
    // delivered, in the order they came, when the wait is over. A request to
    // close the window is not held: it ends the program.
    virtual void holdInput(Duration duration) = 0;
};
