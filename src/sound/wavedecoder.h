#pragma once

#include "sound/sdllibrary.h"

#include <QByteArray>
#include <QString>

#include <chrono>

// The format the audio device plays. Every sound is converted to it once,
// when it is decoded, so that playing it is a copy.
struct DeviceFormat
{
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
    int rate = 44100;

    int bytesPerFrame() const { return channels * int(SDL_AUDIO_BITSIZE(format) / 8); }
    qint64 bytesPerSecond() const { return qint64(rate) * bytesPerFrame(); }
};

// Has SDL's wave loader read every file as waveCutTo expects, whatever the
// environment's SDL_WAVE_* variables say: they could otherwise have it refuse
// whole kinds of files, or read sizes another way.
void pinWaveReading(const SdlLibrary &sdl);

// A wave file's bytes decoded and converted to `device`, no longer than
// `longest`: cut from its header before it is decoded (see waveCutTo),
// decoded by SDL from memory, converted and cut once more, in whole frames.
// What SDL decoded is freed before this returns; the result is all that is
// kept. Null when nothing of it can be played, and `why` says why.
QByteArray decodeForDevice(const SdlLibrary &sdl, const QByteArray &file, const DeviceFormat &device,
                           std::chrono::nanoseconds longest, QString *why);
