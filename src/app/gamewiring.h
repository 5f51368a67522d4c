#pragma once

class GameEvents;
class QWidget;

// Everything that follows a game subscribes to its events here.

// The game log and the session-bus adaptor, from the next event on: called
// before the window is built, they hear the start-up set-ups too.
void wireGameEvents(GameEvents &events);

// The adaptor wired above goes on the session bus once `window` has shown
// its first frame (connecting to a bus is not part of starting up).
void publishGameEventsAfterFirstFrame(GameEvents &events, QWidget &window);
