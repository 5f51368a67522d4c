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

// The sound as a RIFF WAVE file (PCM, little-endian). By default mono and
// 16 bits: the format every player reads, and the one the game's own sound
// files have. 8 bits (unsigned, as WAVE keeps them) and more channels, each
// the same, are for trying players on other formats.
QByteArray waveFileBytes(const PcmSound &sound, int bitsPerSample = 16, int channels = 1);
