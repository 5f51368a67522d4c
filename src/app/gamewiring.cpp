#include "app/gamewiring.h"

#include "app/afterfirstframe.h"
#include "app/gamebus.h"
#include "game/gamelog.h"

void wireGameEvents(GameEvents &events)
{
    logGameEvents(events);
}

void publishGameEventsAfterFirstFrame(GameEvents &events, QWidget &window)
{
    runAfterFirstFrame(window, [&events, &window] { GameBus::publish(events, window); });
}
