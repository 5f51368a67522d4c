#include "app/gamewiring.h"

#include "app/afterfirstframe.h"
#include "app/gamebus.h"
#include "game/gamelog.h"

void wireGameEvents(GameEvents &events)
{
    logGameEvents(events);
    // Off the bus until the first frame, but following the game already.
    new GameBus(events, &events);
}

void publishGameEventsAfterFirstFrame(GameEvents &events, QWidget &window)
{
    runAfterFirstFrame(window, [&events, &window] {
        if (auto *bus = events.findChild<GameBus *>(QString(), Qt::FindDirectChildrenOnly))
            bus->publish(window);
    });
}
