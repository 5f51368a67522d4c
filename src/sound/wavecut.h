#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>

// What a cut wave's header says it decodes to.
struct WaveShape
{
    quint16 channels = 0;
    quint32 rate = 0;         // sample frames a second
    quint64 mostFrames = 0;   // the most sample frames its data decodes to
};

// The sample frames `longest` holds at `rate`, rounded down; never overflows.
quint64 framesWithin(std::chrono::nanoseconds longest, quint32 rate);

// A RIFF WAVE file made to play no longer than `longest`, worked out from its
// header before anything is decoded: a tiny file at a rate of 1 Hz plays for
// minutes and decodes to hundreds of megabytes at the device's rate.
//
// The chunks are read the way SDL's wave loader reads them from memory (the
// first format chunk, the first data chunk after it, the search bounded by the
// RIFF size, padding after a chunk of odd size), and what comes back holds
// those two chunks only: the format as it is, and no more of the data than
// plays within `longest`, in whole frames or blocks, with sizes that say so.
// It is never longer than `wave`.
//
// A null result when the bytes are not a wave whose length can be told that
// way, or nothing of it would play: no RIFF WAVE header, no format before the
// data, a format SDL does not decode, a rate, channel count, sample size or
// block size of 0 or beyond what SDL takes, an empty data chunk, or less than
// one block within `longest`. `why` then says what is wrong. Other formats
// (Ogg, FLAC, MP3) are refused too: their length is known only once decoded.
QByteArray waveCutTo(const QByteArray &wave, std::chrono::nanoseconds longest, QString *why,
                     WaveShape *shape = nullptr);
