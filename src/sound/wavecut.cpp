#include "sound/wavecut.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kChunkHeader = 8;
constexpr qint64 kRiffHeader = 12;

// SDL gives up on a file after this many chunks, and so does the cut: a file
// of tiny chunks costs no time.
constexpr int kMostChunks = 10000;

// The largest rate and channel count SDL's loader takes (its sample rate is
// an int, its channel count a byte).
constexpr quint32 kHighestRate = quint32(std::numeric_limits<int>::max());
constexpr quint16 kMostChannels = 255;

enum Encoding : quint16 {
    Pcm = 0x0001,
    MsAdpcm = 0x0002,
    IeeeFloat = 0x0003,
    ALaw = 0x0006,
    MuLaw = 0x0007,
    ImaAdpcm = 0x0011,
    Extensible = 0xfffe,
};

quint32 little32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 little16(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

QByteArray refused(QString *why, const char *reason)
{
    if (why)
        *why = QString::fromLatin1(reason);
    return QByteArray();
}

// a × b, or the largest value where that does not fit.
quint64 saturatedProduct(quint64 a, quint64 b)
{
    if (a != 0 && b > std::numeric_limits<quint64>::max() / a)
        return std::numeric_limits<quint64>::max();
    return a * b;
}

struct Chunk
{
    qint64 body = -1;  // where its data begins; -1: not found
    quint32 declared = 0;
    bool found() const { return body >= 0; }
};

// The format's encoding as SDL decides it: an extensible format names its
// encoding by a GUID that ends in these bytes, the tag in front.
bool encodingOf(const QByteArray &wave, const Chunk &format, quint16 *encoding)
{
    static const char kGuidTail[14] = {0, 0, 0, 0, 16, 0, char(128), 0, 0, char(170), 0, 56, char(155), 113};
    *encoding = little16(wave, format.body);
    if (*encoding != Extensible)
        return true;
    if (format.declared < 40 || little16(wave, format.body + 16) < 22)
        return false;
    const qint64 guid = format.body + 24;
    if (!std::equal(kGuidTail, kGuidTail + 14, wave.constData() + guid + 2))
        return false;
    *encoding = little16(wave, guid);
    return true;
}

}  // namespace

// The whole seconds and the rest apart, so that no product can overflow.
quint64 framesWithin(std::chrono::nanoseconds longest, quint32 rate)
{
    if (longest.count() <= 0)
        return 0;
    constexpr quint64 kNanosecondsPerSecond = 1000000000;
    const auto nanoseconds = quint64(longest.count());
    const quint64 whole = saturatedProduct(rate, nanoseconds / kNanosecondsPerSecond);
    const quint64 part = quint64(rate) * (nanoseconds % kNanosecondsPerSecond) / kNanosecondsPerSecond;
    return whole > std::numeric_limits<quint64>::max() - part ? std::numeric_limits<quint64>::max()
                                                              : whole + part;
}

QByteArray waveCutTo(const QByteArray &wave, std::chrono::nanoseconds longest, QString *why,
                     WaveShape *shape)
{
    const qint64 size = wave.size();
    if (size < kRiffHeader || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE")
        return refused(why, "not a RIFF WAVE file");

    // SDL searches no further than the RIFF size says (all of the first
    // 4 GiB when it says 0), and stops once it has a format and data.
    const quint32 riffSize = little32(wave, 4);
    const qint64 riffEnd = kChunkHeader + (riffSize != 0 ? riffSize : std::numeric_limits<quint32>::max());
    Chunk format, data;
    qint64 next = kRiffHeader;
    for (int count = 0; riffEnd > next && !(format.found() && data.found()); ++count) {
        if (count >= kMostChunks)
            return refused(why, "it has too many chunks");
        // A chunk that runs past the end of the bytes hides everything after it.
        if (next > size)
            return refused(why, "a chunk runs past the end of the file");
        if (size - next < kChunkHeader)
            break;
        const QByteArrayView id(wave.constData() + next, 4);
        const Chunk chunk{next + kChunkHeader, little32(wave, next + 4)};
        if (id == "fmt " && !format.found()) {
            if (data.found())
                return refused(why, "its sound data comes before its format");
            format = chunk;
        } else if (id == "data" && !data.found()) {
            data = chunk;
        }
        // Chunks are padded to an even length.
        next = chunk.body + qint64(chunk.declared) + (chunk.declared & 1);
    }
    if (!format.found())
        return refused(why, "it has no format");
    if (!data.found())
        return refused(why, "it has no sound data");
    // A format chunk that is followed by data is whole.
    if (format.declared < 16)
        return refused(why, "its format block is cut short");

    quint16 encoding = 0;
    if (!encodingOf(wave, format, &encoding))
        return refused(why, "its extensible format is not one that can be played");
    const quint16 channels = little16(wave, format.body + 2);
    const quint32 rate = little32(wave, format.body + 4);
    const quint16 blockAlign = little16(wave, format.body + 12);
    const quint16 bitsPerSample = little16(wave, format.body + 14);
    if (channels == 0 || rate == 0 || bitsPerSample == 0 || blockAlign == 0)
        return refused(why, "its rate, channels, sample size or block size is 0");
    if (channels > kMostChannels || rate > kHighestRate)
        return refused(why, "its rate or channel count is beyond what can be played");

    // The most frames one block decodes to. An ADPCM block holds one or two
    // frames in its header and the rest packed at bitsPerSample; SDL refuses
    // a block that claims more.
    quint64 framesPerBlock = 1;
    switch (encoding) {
    case Pcm:
    case IeeeFloat:
    case ALaw:
    case MuLaw:
        // A frame is its samples side by side. SDL 2.26 takes a smaller block
        // size too, counts frames by it and expands each to a whole frame of
        // 32-bit samples: 24-bit samples in 255 channels with 3-byte blocks
        // decode from 1 MB to 356 MB, filled with whatever memory held.
        if (quint32(blockAlign) * 8 != quint32(channels) * bitsPerSample)
            return refused(why, "its block size is not its channels times its sample size");
        break;
    case MsAdpcm:
    case ImaAdpcm:
        framesPerBlock = quint64(blockAlign) * 8 / (quint64(bitsPerSample) * channels) + 2;
        break;
    default:
        return refused(why, "its sound data is of a kind that cannot be played");
    }

    const qint64 present = std::min<qint64>(data.declared, size - data.body);
    const quint64 blocks = framesWithin(longest, rate) / framesPerBlock;
    const auto kept = qint64(std::min<quint64>(quint64(present) / blockAlign, blocks)) * blockAlign;
    if (kept == 0)
        return refused(why, "nothing of its sound data plays");

    const qint64 formatBytes = qint64(format.declared) + (format.declared & 1);
    const qint64 outSize = kRiffHeader + kChunkHeader + formatBytes + kChunkHeader + kept;
    if (outSize - kChunkHeader > qint64(std::numeric_limits<quint32>::max()))
        return refused(why, "it is larger than a RIFF file can be");
    QByteArray cut(outSize, '\0');
    char *at = cut.data();
    std::copy_n("RIFF", 4, at);
    qToLittleEndian<quint32>(quint32(outSize - kChunkHeader), at + 4);
    std::copy_n("WAVEfmt ", 8, at + 8);
    qToLittleEndian<quint32>(format.declared, at + 16);
    std::copy_n(wave.constData() + format.body, format.declared, at + 20);
    at += kRiffHeader + kChunkHeader + formatBytes;
    std::copy_n("data", 4, at);
    qToLittleEndian<quint32>(quint32(kept), at + 4);
    std::copy_n(wave.constData() + data.body, kept, at + kChunkHeader);

    if (shape)
        *shape = {channels, rate, quint64(kept / blockAlign) * framesPerBlock};
    return cut;
}
