#pragma once

#include <QString>

// The application title: the window caption and part of the About box title.
inline constexpr char APP_TITLE[] = "Kestrava";

// Program-wide state, shared by the main window, the sound routine and the
// file-choice dialog. The main window's load handler gives it its start values.
inline bool soundOn = false;
inline QString hitSoundFile;    // played for a correctly typed character
inline QString crashSoundFile;  // played when a character lands

// How the main window and the file-choice dialog talk: the code of the file
// the dialog opens on (1 to 9 a high-score file, 10 the sounds), and the code
// of the file the player chose (0 nothing, 1 to 9 a high-score file, 10 the
// hit sound, 11 the landing sound).
inline qint16 fileChoicePreset = 0;
inline qint16 fileChoice = 0;
