#include "sound/wavefile.h"

#include <QtEndian>

namespace {

constexpr int kHeaderBytes = 44;
constexpr int kBytesPerSample = 2;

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

QByteArray waveFileBytes(const PcmSound &sound)
{
    const auto dataBytes = quint32(sound.samples.size() * kBytesPerSample);
    QByteArray bytes(kHeaderBytes + qsizetype(dataBytes), Qt::Uninitialized);
    char *at = bytes.data();
    putTag(at, "RIFF");
    putLittle<quint32>(at, kHeaderBytes - 8 + dataBytes);
    putTag(at, "WAVE");
    putTag(at, "fmt ");
    putLittle<quint32>(at, 16);  // size of the PCM format block
    putLittle<quint16>(at, 1);   // PCM
    putLittle<quint16>(at, 1);   // mono
    putLittle<quint32>(at, quint32(sound.sampleRate));
    putLittle<quint32>(at, quint32(sound.sampleRate * kBytesPerSample));
    putLittle<quint16>(at, kBytesPerSample);
    putLittle<quint16>(at, 8 * kBytesPerSample);
    putTag(at, "data");
    putLittle<quint32>(at, dataBytes);
    for (qint16 sample : sound.samples)
        putLittle<qint16>(at, sample);
    return bytes;
}
