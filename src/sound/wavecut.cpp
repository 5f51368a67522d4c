#include "sound/wavecut.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qsizetype kChunkHeader = 8;

quint32 little32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 little16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

QByteArray refused(QString *why, const char *reason)
{
    if (why)
        *why = QString::fromLatin1(reason);
    return QByteArray();
}

}  // namespace

QByteArray waveCutTo(const QByteArray &wave, std::chrono::nanoseconds longest, QString *why)
{
    if (wave.size() < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE")
        return refused(why, "not a RIFF WAVE file");

    quint32 rate = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + kChunkHeader <= wave.size()) {
        const QByteArray id = wave.mid(at, 4);
        const quint32 declared = little32(wave, at + 4);
        const qsizetype body = at + kChunkHeader;
        if (id == "fmt ") {
            if (declared < 16 || body + 16 > wave.size())
                return refused(why, "its format block is cut short");
            channels = little16(wave, body + 2);
            rate = little32(wave, body + 4);
            blockAlign = little16(wave, body + 12);
            bitsPerSample = little16(wave, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return refused(why, "its sound data comes before its format");
            if (rate == 0 || channels == 0 || bitsPerSample == 0)
                return refused(why, "its rate, channels or sample size is 0");
            const qint64 present = std::min<qint64>(declared, wave.size() - body);
            // The most samples the data can hold: compressed formats give their
            // bits per sample too (4 for ADPCM), so this bounds them as well.
            const long double seconds =
                std::chrono::duration<long double>(longest).count();
            qint64 allowed = qint64(seconds * rate * channels * bitsPerSample / 8);
            const qint64 block = std::max<quint32>(blockAlign, 1);
            allowed -= allowed % block;
            if (present <= allowed)
                return wave;
            QByteArray cut = wave.left(body + allowed);
            qToLittleEndian<quint32>(quint32(allowed), cut.data() + at + 4);
            qToLittleEndian<quint32>(quint32(cut.size() - 8), cut.data() + 4);
            return cut;
        }
        // Chunks are padded to an even length.
        at = body + qsizetype(declared) + (declared & 1);
    }
    return refused(why, "it has no sound data");
}
