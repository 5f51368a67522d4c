// Whatever bytes stand in a sound file, the cut the game makes of them before
// anything is decoded is never longer than they are, is a RIFF WAVE of one
// format and one data chunk whose sizes agree with its length, and decodes to
// no more than its header promised, which is no more than 5 s. It reads the
// file as the decoder does: where SDL decodes the file itself, it decodes the
// cut to the same format and to the start of the same samples. The decoder is
// the game's own: SDL's SDL_LoadWAV_RW from memory, with the game's settings,
// and the whole of the game's path (decodeForDevice) ends no longer than 5 s
// at the device's rate.

#include "fuzzcheck.h"

#include "sound/sdllibrary.h"
#include "sound/wavecut.h"
#include "sound/wavedecoder.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds kLongest = 5s;

// The functions the game looks up when sound is switched on, here linked in.
const SdlLibrary kSdl{&SDL_SetHint,
                      &SDL_SetHintWithPriority,
                      &SDL_InitSubSystem,
                      &SDL_QuitSubSystem,
                      &SDL_GetError,
                      &SDL_RWFromConstMem,
                      &SDL_LoadWAV_RW,
                      &SDL_FreeWAV,
                      &SDL_BuildAudioCVT,
                      &SDL_ConvertAudio,
                      &SDL_OpenAudioDevice,
                      &SDL_CloseAudioDevice,
                      &SDL_PauseAudioDevice,
                      &SDL_LockAudioDevice,
                      &SDL_UnlockAudioDevice};

// SDL asks for all the memory a data chunk says it holds before it reads what
// is there, 4 GB for a chunk that says so. Here such a request fails and SDL
// refuses the file, where the fuzzer would stop on its memory limit.
constexpr std::size_t kMostAsked = 64 * 1024 * 1024;

void *cappedMalloc(std::size_t size)
{
    return size > kMostAsked ? nullptr : std::malloc(size);
}

void *cappedCalloc(std::size_t count, std::size_t size)
{
    return size != 0 && count > kMostAsked / size ? nullptr : std::calloc(count, size);
}

void *cappedRealloc(void *memory, std::size_t size)
{
    return size > kMostAsked ? nullptr : std::realloc(memory, size);
}

struct Decoded
{
    bool ok = false;
    SDL_AudioSpec audio{};
    QByteArray samples;
    quint64 frames() const
    {
        return quint64(samples.size()) / (SDL_AUDIO_BITSIZE(audio.format) / 8 * audio.channels);
    }
};

Decoded decode(const QByteArray &bytes)
{
    Decoded decoded;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops *source = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    decoded.ok = source && SDL_LoadWAV_RW(source, 1, &decoded.audio, &buffer, &length);
    if (decoded.ok)
        decoded.samples = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(length));
    SDL_FreeWAV(buffer);
    return decoded;
}

quint32 at32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// "RIFF", the size of the rest, "WAVE", a format chunk (padded to an even
// size), and a data chunk that ends where the bytes end.
bool headerAgreesWithBody(const QByteArray &cut)
{
    if (cut.size() < 28 || !cut.startsWith("RIFF") || at32(cut, 4) != quint32(cut.size() - 8)
        || cut.mid(8, 8) != "WAVEfmt ")
        return false;
    const qint64 formatSize = at32(cut, 16);
    const qint64 dataAt = 20 + formatSize + (formatSize & 1);
    return dataAt + 8 <= cut.size() && cut.mid(dataAt, 4) == "data"
        && qint64(at32(cut, dataAt + 4)) == cut.size() - dataAt - 8;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    SDL_SetMemoryFunctions(cappedMalloc, cappedCalloc, cappedRealloc, std::free);
    pinWaveReading(kSdl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    WaveShape shape;
    const QByteArray cut = waveCutTo(file, kLongest, &why, &shape);
    if (cut.isNull()) {
        FUZZ_CHECK(!why.isEmpty());
        return 0;
    }
    FUZZ_CHECK(cut.size() <= file.size());
    FUZZ_CHECK(headerAgreesWithBody(cut));
    FUZZ_CHECK(shape.mostFrames > 0 && shape.mostFrames <= framesWithin(kLongest, shape.rate));

    const Decoded fromCut = decode(cut);
    if (fromCut.ok) {
        FUZZ_CHECK(quint32(fromCut.audio.freq) == shape.rate && fromCut.audio.channels == shape.channels);
        FUZZ_CHECK(fromCut.frames() <= shape.mostFrames);
    }
    const Decoded fromFile = decode(file);
    if (fromFile.ok && !fromFile.samples.isEmpty()) {
        FUZZ_CHECK(fromCut.ok);
        FUZZ_CHECK(fromCut.audio.freq == fromFile.audio.freq && fromCut.audio.format == fromFile.audio.format
                   && fromCut.audio.channels == fromFile.audio.channels);
        FUZZ_CHECK(fromFile.samples.startsWith(fromCut.samples));
    }

    const DeviceFormat device;
    why.clear();
    const QByteArray played = decodeForDevice(kSdl, file, device, kLongest, &why);
    FUZZ_CHECK(!played.isEmpty() || !why.isEmpty());
    FUZZ_CHECK(quint64(played.size()) <= framesWithin(kLongest, quint32(device.rate)) * quint64(device.bytesPerFrame()));
    FUZZ_CHECK(played.size() % device.bytesPerFrame() == 0);
    return 0;
}
