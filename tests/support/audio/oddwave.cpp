/*
 * Builds a PCM WAVE file in memory, the sample data first because two sizes in the 44-byte header
 * depend on it.
 */
#include "support/audio/oddwave.h"

#include <QtEndian>

namespace {

void append32(QByteArray &bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

void append16(QByteArray &bytes, quint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

}  // namespace

QByteArray waveFileBytesAs(const PcmSound &sound, int bitsPerSample, int channels)
{
    QByteArray data;
    for (const qint16 sample : sound.samples)
        for (int channel = 0; channel < channels; ++channel) {
            // The high byte is kept and shifted up: -32768 becomes 0, 0 becomes 128 and 32767
            // becomes 255.
            if (bitsPerSample == 8)
                data.append(char(quint8((sample >> 8) + 128)));  // 8-bit PCM is unsigned
            else
                append16(data, quint16(sample));
        }
    const quint16 blockAlign = quint16(channels * bitsPerSample / 8);
    QByteArray bytes("RIFF");
    // The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8). 100
    // samples in 16-bit stereo give 400 bytes of data and 436 here.
    append32(bytes, quint32(36 + data.size()));
    bytes += "WAVEfmt ";
    append32(bytes, 16);
    append16(bytes, 1);  // PCM
    append16(bytes, quint16(channels));
    append32(bytes, quint32(sound.sampleRate));
    append32(bytes, quint32(sound.sampleRate) * blockAlign);
    append16(bytes, blockAlign);
    append16(bytes, quint16(bitsPerSample));
    bytes += "data";
    append32(bytes, quint32(data.size()));
    return bytes + data;
}
