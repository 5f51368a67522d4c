#include "app/gamewiring.h"

#include "app/afterfirstframe.h"
#include "app/gamebus.h"
#include "game/gamelog.h"

void wireGameEvents(GameEvents &events, QWidget &window)
{
    logGameEvents(events);
    runAfterFirstFrame(window, [&events, &window] { GameBus::publish(events, window); });
}
