/*
 * Serves queued random draws, and adds each wait to the clock before its hook runs.
 */
#include "support/scriptedtime.h"

double ScriptedTime::uniform()
{
    return draws.isEmpty() ? 0.0 : draws.takeFirst();
}

void ScriptedTime::holdInput(Duration duration)
{
    holds << duration;
    clock += duration;
    if (whileHeld)
        whileHeld(duration);
}
