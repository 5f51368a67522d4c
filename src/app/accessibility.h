#pragma once

class frmMain;

// What a screen reader says of the window: each slider by its caption with a
// word on what it changes, each counter's value tied to its caption, and the
// play field named after the character falling in it, renamed (one
// NameChanged) each time a new one appears. The play field holds the focus
// during a game, so the name change is spoken as the character falls.
void describeForScreenReaders(frmMain &window);
