#pragma once

#include <QtGlobal>

// The arithmetic of the four speed sliders.

// The blink factor of a Blink slider position: position / 100, rounded to the
// nearest integer with halves going up (150 gives 2, 149 gives 1).
qint16 blinkFactorFor(int blinkPosition);

// The tick period of a game in milliseconds: speedValue × (1 / timerDivisor),
// computed in floating point and rounded to the nearest whole number (halves up).
// A divisor of 0 or less, which no slider allows, gives the speed value itself.
int tickIntervalMs(int speedValue, int timerDivisor);
