/*
 * Builds a WAVE file in memory by moving one write pointer through a buffer sized beforehand: the
 * header first, then the samples, each repeated for every channel.
 */
#include "sound/wavefile.h"

#include <QtEndian>

namespace {

// 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
constexpr int kHeaderBytes = 44;

void putTag(char *&at, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        *at++ = tag[i];
}

template<typename T>
void putLittle(char *&at, T value)
{
    qToLittleEndian(value, at);
    at += sizeof(T);
}

}  // namespace

QByteArray waveFileBytes(const PcmSound &sound, int bitsPerSample, int channels)
{
    const int bytesPerSample = bitsPerSample / 8;
    const int blockAlign = bytesPerSample * channels;
    const auto dataBytes = quint32(sound.samples.size() * std::size_t(blockAlign));
    // The buffer starts uninitialised, so the writes below have to fill exactly this size.
    QByteArray bytes(kHeaderBytes + qsizetype(dataBytes), Qt::Uninitialized);
    char *at = bytes.data();
    putTag(at, "RIFF");
    // The RIFF size leaves out its own tag and size field: 36 + dataBytes.
    putLittle<quint32>(at, kHeaderBytes - 8 + dataBytes);
    putTag(at, "WAVE");
    putTag(at, "fmt ");
    putLittle<quint32>(at, 16);  // size of the PCM format block
    putLittle<quint16>(at, 1);   // PCM
    putLittle<quint16>(at, quint16(channels));
    putLittle<quint32>(at, quint32(sound.sampleRate));
    putLittle<quint32>(at, quint32(sound.sampleRate * blockAlign));
    putLittle<quint16>(at, quint16(blockAlign));
    putLittle<quint16>(at, quint16(bitsPerSample));
    putTag(at, "data");
    putLittle<quint32>(at, dataBytes);
    for (qint16 sample : sound.samples)
        for (int channel = 0; channel < channels; ++channel) {
            // Signed becomes unsigned: -32768 gives 0, 0 gives 128 and 32767 gives 255.
            if (bitsPerSample == 8)
                *at++ = char(quint8((sample >> 8) + 128));
            else
                putLittle<qint16>(at, sample);
        }
    return bytes;
}
