#include "game/tickschedule.h"

#include <algorithm>

void TickSchedule::start(Duration now, Duration interval)
{
    m_start = now;
    // An interval of nothing, which no slider gives, ticks whenever it can.
    m_interval = std::max(interval, Duration(1));
    m_nextDue = m_start + m_interval;
}

void TickSchedule::take(Duration now)
{
    // A tick a little late leaves the next one where it was; one so late
    // that more fell due meanwhile answers for them all.
    m_nextDue += m_interval;
    if (m_nextDue <= now)
        m_nextDue = m_start + ((now - m_start) / m_interval + 1) * m_interval;
}
