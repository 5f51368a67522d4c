#pragma once

#include "platform/timeport.h"

#include <QList>

#include <functional>

// Time for tests: a fixed date, random draws from a queue, and waits that
// return at once but advance the clock and are recorded, so a whole game runs
// in milliseconds and its timing can still be checked.
class ScriptedTime : public TimePort
{
public:
    QDate today() override { return date; }
    void seedFromClock() override { ++reseeds; }
    double uniform() override;
    Duration now() override { return clock; }
    void holdInput(Duration duration) override;

    QDate date{2026, 12, 20};
    QList<double> draws;     // taken in order; 0.0 when empty
    int reseeds = 0;
    Duration clock{0};
    QList<Duration> holds;   // every wait, in order

    // Runs inside every wait, after the clock has moved on.
    std::function<void(Duration)> whileHeld;
};
