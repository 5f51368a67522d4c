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

namespace {

// Seeds taken a few microseconds apart differ in their low bits only, and the
// generator's first draws after such seeds come out alike; mixing every bit of
// the clock into every bit of the seed keeps the draws apart.
std::uint64_t mixed(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

void QtTimePort::seedFromClock()
{
    // Nanoseconds of the wall clock: two re-seeds in one game never share a seed.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    m_random.seed(mixed(static_cast<std::uint64_t>(ticks)));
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
