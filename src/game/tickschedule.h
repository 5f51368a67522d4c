#pragma once

#include <chrono>

// When the falling character's ticks fall due: one schedule per game, the
// game's start plus whole intervals on the monotonic clock. Ticks that run a
// little late keep to it, so a tick that ends just after the next one fell
// due costs the fall nothing; a tick so late that further ticks fell due
// meanwhile answers for all of them, and the schedule goes on from the first
// due time still to come.
class TickSchedule
{
public:
    using Duration = std::chrono::nanoseconds;

    // A new game: its first tick falls due one interval after `now`.
    void start(Duration now, Duration interval);

    bool isDue(Duration now) const { return now >= m_nextDue; }

    // The tick that is about to run at `now` takes its place in the schedule.
    void take(Duration now);

private:
    Duration m_start{0};
    Duration m_interval{0};
    Duration m_nextDue{Duration::max()};
};
