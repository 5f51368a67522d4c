#include "app/gamewiring.h"

#include "app/afterfirstframe.h"
#include "app/gamebus.h"

void wireGameEvents(GameEvents &events, QWidget &window)
{
    runAfterFirstFrame(window, [&events, &window] { GameBus::publish(events, window); });
}
