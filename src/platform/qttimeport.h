#pragma once

#include "platform/inputhold.h"
#include "platform/timeport.h"

#include <QElapsedTimer>

#include <random>

// The real clock, calendar and random source; waits hold the player's input.
class QtTimePort : public TimePort
{
public:
    QtTimePort();

    QDate today() override;
    void seedFromClock() override;
    double uniform() override;
    Duration now() override;
    void holdInput(Duration duration) override;

private:
    QElapsedTimer m_clock;
    std::mt19937_64 m_random;
    InputHold m_hold;
};
