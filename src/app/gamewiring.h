#pragma once

class GameEvents;
class QWidget;

// Subscribes everything that follows a game to its events: the game log at
// once, the session bus once `window` has shown its first frame (connecting
// to a bus is not part of starting up).
void wireGameEvents(GameEvents &events, QWidget &window);
