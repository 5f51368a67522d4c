#pragma once

#include <QString>

// The application title: the window caption and part of the About box title.
inline constexpr char APP_TITLE[] = "Kestrava";

// Program-wide state, shared by the main window, the sound routine and the
// file-choice dialog. The main window's load handler gives it its start values.
inline bool soundOn = false;
inline QString hitSoundFile;    // played for a correctly typed character
inline QString crashSoundFile;  // played when a character lands
