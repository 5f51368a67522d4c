#pragma once

#include "sound/wavefile.h"

#include <array>

// How one short sound is drawn: a tone gliding from one pitch to another, with
// a few harmonics and an optional burst of noise at its start, under an
// envelope that rises quickly, decays and fades to silence at the very end (so
// the last sample is heard, not cut with a click).
struct SoundRecipe
{
    double seconds;
    double startHz, endHz;            // the pitch glides exponentially
    std::array<double, 3> harmonics;  // levels of the 1st, 2nd and 3rd harmonic
    double noiseLevel;                // 0: no noise
    double noiseSeconds;              // the noise dies away over this time
    double peak;                      // of full scale
    double attackSeconds;
    double endLevel;                  // envelope where the final fade begins
    double fadeSeconds;
};

PcmSound synthesise(const SoundRecipe &recipe, int sampleRate = 44100);

// The sound of a correctly typed character: short and bright.
PcmSound hitSound();
// The sound of a character that reaches the bottom: a short low thud.
PcmSound landingSound();
// The default sound, heard when a file cannot be played: a short bell.
PcmSound bellSound();
