#pragma once

class GameEvents;
class QWidget;

// Everything that follows a game subscribes to its events here.

// The game log, from the next event on: called before the window is built,
// it hears the start-up set-ups too.
void wireGameEvents(GameEvents &events);

// The session bus, once `window` has shown its first frame (connecting to a
// bus is not part of starting up).
void publishGameEventsAfterFirstFrame(GameEvents &events, QWidget &window);
