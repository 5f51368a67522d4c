#include "course/speed.h"

#include <cmath>

qint16 blinkFactorFor(int blinkPosition)
{
    // Integer halves-up rounding of position / 100 for the non-negative
    // positions a slider can take.
    return static_cast<qint16>((blinkPosition + 50) / 100);
}

int tickIntervalMs(int speedValue, int timerDivisor)
{
    if (timerDivisor <= 0)
        return speedValue;
    return static_cast<int>(std::floor(speedValue * (1.0 / timerDivisor) + 0.5));
}
