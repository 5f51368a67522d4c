#pragma once

#include <QByteArray>

#include <vector>

// Mono 16-bit PCM, as every sound the game makes itself is kept.
struct PcmSound
{
    int sampleRate = 44100;
    std::vector<qint16> samples;

    double seconds() const { return double(samples.size()) / sampleRate; }
};

// The sound as a RIFF WAVE file (PCM, mono, 16 bits, little-endian): the
// format every player reads, and the one the game's own sound files have.
QByteArray waveFileBytes(const PcmSound &sound);
