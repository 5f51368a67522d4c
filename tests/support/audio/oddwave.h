#pragma once

#include "sound/wavefile.h"

#include <QByteArray>

// A sound as a RIFF WAVE file in a format the game's own files never have:
// 8 or 16 bits, one or two channels (both channels the same), the sound's
// own sample rate.
QByteArray waveFileBytesAs(const PcmSound &sound, int bitsPerSample, int channels);
