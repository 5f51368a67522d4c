#include "platform/qttimeport.h"

#include <QDateTime>

QtTimePort::QtTimePort()
{
    m_clock.start();
    seedFromClock();
}

QDate QtTimePort::today()
{
    return QDate::currentDate();
}

void QtTimePort::seedFromClock()
{
    // Nanoseconds of the wall clock: two re-seeds in one game never share a seed.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    m_random.seed(static_cast<std::uint64_t>(ticks));
}

double QtTimePort::uniform()
{
    // 53 random bits over 2^53: every value in [0, 1), never 1.
    return double(m_random() >> 11) * (1.0 / 9007199254740992.0);
}

TimePort::Duration QtTimePort::now()
{
    return Duration(m_clock.nsecsElapsed());
}

void QtTimePort::holdInput(Duration duration)
{
    m_hold.arm();
    m_hold.hold(duration);
}
