#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// A RIFF WAVE file made to play no longer than `longest`: the same bytes when
// it is that short already, otherwise the same file with its sample data cut
// there (and its sizes told so). The length is worked out from the header
// before anything is decoded: a tiny file at a rate of 1 Hz plays for minutes
// and decodes to hundreds of megabytes at the device's rate.
//
// A null result when the bytes are not a WAVE file whose length can be told
// that way (no RIFF WAVE header, no format before the data, a rate, channel
// count or sample size of 0); `why` then says what is wrong. Other formats
// that the mixer would decode (Ogg, FLAC, MP3) are refused too: their length
// is known only once they have been decoded.
QByteArray waveCutTo(const QByteArray &wave, std::chrono::nanoseconds longest, QString *why);
