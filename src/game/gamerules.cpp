/*
 * Stateless calculations in which out-of-range input yields a fallback value instead of an error.
 * The 0 that cpuLoopsFor returns for an unknown level, for instance, makes visiblePhase return a
 * zero wait.
 */
#include "game/gamerules.h"

#include <cmath>
#include <limits>

std::chrono::nanoseconds visiblePhase(qint16 cpuLoops, qint16 speedValue, qint16 blinkFactor)
{
    if (cpuLoops <= 0 || speedValue <= 0 || blinkFactor <= 0)
        return std::chrono::nanoseconds::zero();
    // Widened before multiplying: three factors of 32,767 make about 3.5e13, beyond 32 bits.
    const qint64 steps = qint64(cpuLoops) * speedValue * blinkFactor;
    return steps * COUNT_DURATION;
}

qint16 cpuLoopsFor(qint16 level, qint16 lv1, qint16 lv2, qint16 lv3)
{
    switch (level) {
    case 1: return lv1;
    case 2: return lv2;
    case 3: return lv3;
    default: return 0;
    }
}

int randomIndex(double r, int count)
{
    if (count <= 0)
        return 1;
    // With count 12, r = 0.5 gives floor(7.0) = 7.
    const double index = std::floor(r * count + 1);
    if (!(index >= 1))  // also NaN
        return 1;
    return index > count ? count : int(index);
}

qint16 raisedScore(qint16 score)
{
    return score < std::numeric_limits<qint16>::max() ? qint16(score + 1) : score;
}

KeyJudgement judgeKey(qint16 keyAscii, bool alphabetCourse, qint16 firstCode, qint16 lastCode,
                      qint16 fallingCode)
{
    // 'a' (0x61) becomes 'A' (0x41), but digits change too: '1' (0x31) becomes 0x11.
    if (alphabetCourse)
        keyAscii = qint16(keyAscii & 0x5F);
    if (keyAscii == 32)
        return {0, KeyVerdict::Ignored};
    if (keyAscii >= firstCode && keyAscii <= lastCode)
        return {keyAscii, keyAscii == fallingCode ? KeyVerdict::Hit : KeyVerdict::Miss};
    return {keyAscii, KeyVerdict::Miss};
}
