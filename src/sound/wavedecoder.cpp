#include "sound/wavedecoder.h"

#include "sound/wavecut.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

// SDL's converter takes 1 to 8 channels.
constexpr quint16 kMostChannels = 8;

// Sound is recorded at 384 kHz at the most. Far above that SDL's resampler
// asks for state in proportion (at 100 MHz it runs out of memory), so such a
// file is refused before it is decoded.
constexpr quint32 kHighestRate = 384000;

// The most the conversion may work in: the decoded sound times SDL's factor
// for the formats and rates at hand. A conversion that asks for more is not
// tried.
constexpr qint64 kMostWorkBytes = 256 * 1024 * 1024;

QByteArray failed(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return QByteArray();
}

}  // namespace

void pinWaveReading(const SdlLibrary &sdl)
{
    // SDL's own defaults, which waveCutTo reads by: the RIFF size bounds the
    // search for chunks unless it is 0, a block cut short at the end is left
    // out, and the sample count of a fact chunk is not used.
    sdl.setHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "ignorezero", SDL_HINT_OVERRIDE);
    sdl.setHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropblock", SDL_HINT_OVERRIDE);
    sdl.setHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "ignore", SDL_HINT_OVERRIDE);
}

QByteArray decodeForDevice(const SdlLibrary &sdl, const QByteArray &file, const DeviceFormat &device,
                           std::chrono::nanoseconds longest, QString *why)
{
    WaveShape shape;
    const QByteArray cut = waveCutTo(file, longest, why, &shape);
    if (cut.isNull())
        return QByteArray();
    if (shape.channels > kMostChannels)
        return failed(why, QStringLiteral("it has %1 channels, more than %2").arg(shape.channels).arg(kMostChannels));
    if (shape.rate > kHighestRate)
        return failed(why, QStringLiteral("its rate of %1 Hz is above %2 Hz").arg(shape.rate).arg(kHighestRate));
    if (cut.size() > INT_MAX)
        return failed(why, QStringLiteral("it is too large"));

    SDL_AudioSpec audio;
    Uint8 *decoded = nullptr;
    Uint32 decodedBytes = 0;
    SDL_RWops *source = sdl.rwFromConstMem(cut.constData(), int(cut.size()));
    if (!source || !sdl.loadWavRw(source, 1, &audio, &decoded, &decodedBytes))
        return failed(why, QString::fromUtf8(sdl.getError()));
    std::unique_ptr<Uint8, decltype(sdl.freeWav)> heldDecoded(decoded, sdl.freeWav);
    const int decodedFrameBytes = int(SDL_AUDIO_BITSIZE(audio.format) / 8) * audio.channels;
    const quint64 frames = decodedBytes / Uint32(decodedFrameBytes);
    if (frames == 0)
        return failed(why, QStringLiteral("it holds no sound"));
    if (frames > shape.mostFrames)
        return failed(why, QStringLiteral("it decodes to more than its header says"));

    // The whole sound is converted at once: SDL 2.26's SDL_AudioStream
    // leaves off the last 10 to 50 ms of a resampled sound, SDL_ConvertAudio
    // converts it whole, and a 1 Hz sound 100 times faster.
    SDL_AudioCVT conversion;
    if (sdl.buildAudioCvt(&conversion, audio.format, audio.channels, audio.freq, device.format,
                          Uint8(device.channels), device.rate) < 0)
        return failed(why, QString::fromUtf8(sdl.getError()));
    const qint64 decodedUsed = qint64(frames) * decodedFrameBytes;
    const qint64 workBytes = decodedUsed * std::max(conversion.len_mult, 1);
    if (workBytes > kMostWorkBytes)
        return failed(why, QStringLiteral("converting it would take %1 MB").arg(workBytes >> 20));
    std::vector<Uint8> work(static_cast<std::size_t>(workBytes));
    std::copy_n(decoded, decodedUsed, work.begin());
    heldDecoded.reset();
    conversion.buf = work.data();
    conversion.len = int(decodedUsed);
    if (conversion.needed && sdl.convertAudio(&conversion) != 0)
        return failed(why, QString::fromUtf8(sdl.getError()));
    const qint64 converted = conversion.needed ? conversion.len_cvt : decodedUsed;

    const int frameBytes = device.bytesPerFrame();
    const quint64 mostBytes = framesWithin(longest, quint32(device.rate)) * quint64(frameBytes);
    const auto kept = qint64(std::min<quint64>(quint64(converted), mostBytes));
    if (kept < frameBytes)
        return failed(why, QStringLiteral("it converts to nothing"));
    return QByteArray(reinterpret_cast<const char *>(work.data()), kept - kept % frameBytes);
}
