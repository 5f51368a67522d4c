#include "sound/sdlsound.h"

#include "sound/mixerlibrary.h"
#include "sound/synthesis.h"
#include "sound/wavecut.h"
#include "sound/wavefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QtDebug>

#include <atomic>

#include <fcntl.h>

namespace {

using namespace std::chrono_literals;

// Every sound plays on this one channel: the game never plays two at once.
constexpr int kChannel = 0;

// A small device buffer, so that the end the mixer reports is close to the
// end that is heard: 512 frames are 11.6 ms at 44.1 kHz. With 256 a loaded
// machine let PulseAudio run dry now and then, and the sound broke up.
constexpr int kBufferFrames = 512;
constexpr int kFrequency = 44100;

// What the audio server adds to the device buffer before the last sample is
// heard (measured with PulseAudio and a 512-frame buffer: the end is heard
// 14 to 18 ms after the mixer reports it).
constexpr auto kServerLatency = 7ms;

// How much later than its own length a sound may end before the wait gives
// up on it and the game goes on: a sound starts up to 150 ms after the call
// (measured with PulseAudio; longer only while a freshly started server
// settles, when a sound may be cut rather than hold the game).
constexpr auto kStartAllowance = 500ms;

// No sound holds the game longer than any other wait may: a longer one is
// cut there, before it is decoded (see waveCutTo) and once more after, which
// bounds what a sound of any format takes to decode and to keep.
constexpr std::chrono::nanoseconds kLongestSound = InputHold::kLongest;

// A wave file larger than this is not even read: of a file that size only
// the first seconds could be played. The default sound plays instead.
constexpr qint64 kLargestFile = 32 * 1024 * 1024;

const char kBellName[] = "sounds/freedesktop/stereo/bell.oga";

// The wait that the finished callback ends. SDL_mixer gives the callback no
// context, and only one player can have the device.
std::atomic<InputHold *> g_finishedHold{nullptr};

}  // namespace

SdlSound::SdlSound() = default;

SdlSound::~SdlSound()
{
    closeDevice();
}

void SdlSound::prepare(const QStringList &files)
{
    if (m_device != Device::Open)
        openDevice();
    if (m_device != Device::Open)
        return;
    defaultSound();
    for (const QString &file : files)
        soundFor(file);
}

void SdlSound::playToEnd(const QString &file)
{
    // A sound asked for while one plays (from inside the wait) is not played.
    if (m_playing)
        return;
    if (m_device == Device::NotTried)
        openDevice();
    if (m_device != Device::Open)
        return;
    Mix_Chunk *chunk = soundFor(file);
    if (!chunk)
        return;

    m_playing = true;
    m_hold.arm();
    const auto started = std::chrono::steady_clock::now();
    // The whole wait, the end still to be heard included, keeps to the bound.
    const auto bound = std::min(lengthOf(*chunk) + kStartAllowance, kLongestSound);
    if (m_mixer->playChannel(kChannel, chunk, 0) == -1) {
        qWarning("Cannot play a sound: %s", m_mixer->getError());
    } else if (m_hold.hold(bound)) {
        m_hold.arm();
        const auto left = kLongestSound - (std::chrono::steady_clock::now() - started);
        m_hold.hold(std::min<std::chrono::nanoseconds>(m_heardAfterFinished, left));
    } else {
        // The device is stuck: give the sound up, so the next one starts clean.
        m_mixer->haltChannel(kChannel);
    }
    m_playing = false;
}

void SdlSound::openDevice()
{
    m_device = Device::Failed;
    m_mixer = MixerLibrary::get();
    if (!m_mixer)
        return;
    InputHold *none = nullptr;
    if (!g_finishedHold.compare_exchange_strong(none, &m_hold)) {
        qWarning("Sound is off: another player has the audio device");
        return;
    }
    // Ctrl+C and the session's end keep stopping the game as before.
    m_mixer->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_mixer->setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME,
                     qPrintable(QCoreApplication::applicationName()));
    if (m_mixer->initSubSystem(SDL_INIT_AUDIO) != 0) {
        qWarning("Sound is off: %s", m_mixer->getError());
        g_finishedHold = nullptr;
        return;
    }
    if (m_mixer->openAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        qWarning("Sound is off: no audio device (%s)", m_mixer->getError());
        m_mixer->quitSubSystem(SDL_INIT_AUDIO);
        g_finishedHold = nullptr;
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    m_mixer->querySpec(&frequency, &format, &channels);
    m_bytesPerFrame = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
    m_bytesPerSecond = frequency * m_bytesPerFrame;
    m_heardAfterFinished = std::chrono::nanoseconds(1000000000LL * kBufferFrames / frequency)
        + kServerLatency;
    m_mixer->allocateChannels(1);
    m_mixer->channelFinished(&SdlSound::channelFinished);
    m_device = Device::Open;
}

void SdlSound::closeDevice()
{
    if (m_device != Device::Open)
        return;
    m_mixer->channelFinished(nullptr);
    m_mixer->haltChannel(-1);
    for (const Decoded &decoded : std::as_const(m_decoded))
        if (decoded.chunk)
            m_mixer->freeChunk(decoded.chunk);
    m_decoded.clear();
    if (m_default)
        m_mixer->freeChunk(m_default);
    m_default = nullptr;
    m_mixer->closeAudio();
    m_mixer->quitSubSystem(SDL_INIT_AUDIO);
    g_finishedHold = nullptr;
    m_device = Device::NotTried;
}

// Runs on SDL's audio thread with the device locked: it may not call SDL_mixer.
void SdlSound::channelFinished(int channel)
{
    if (channel != kChannel)
        return;
    if (InputHold *hold = g_finishedHold.load())
        hold->release();
}

Mix_Chunk *SdlSound::soundFor(const QString &file)
{
    // The name as given: a relative one is looked up in the working folder
    // itself, whose own name need not survive being spelt out as a QString.
    const std::optional<FileIdentity> identity = identityOf(file);
    if (!identity)
        return defaultSound();
    auto it = m_decoded.find(file);
    if (it == m_decoded.end() || it->identity != *identity) {
        if (it != m_decoded.end() && it->chunk)
            m_mixer->freeChunk(it->chunk);
        it = m_decoded.insert(file, Decoded{*identity, decodeFile(file, *identity)});
    }
    return it->chunk ? it->chunk : defaultSound();
}

Mix_Chunk *SdlSound::decodeFile(const QString &path, const FileIdentity &identity)
{
    if (identity.size > kLargestFile) {
        qWarning("Playing the default sound for %s: the file is larger than %lld bytes",
                 qPrintable(path), kLargestFile);
        return nullptr;
    }
    // Only a regular file is read, and what is opened is looked at again: a
    // pipe or a device swapped in since would otherwise hold the game.
    const OpenedRegularFile opened = openRegularFile(AT_FDCWD, QFile::encodeName(path), true, path);
    if (opened.status != OpenedRegularFile::Status::Open) {
        qWarning("Playing the default sound for %s: %s", qPrintable(path),
                 qPrintable(opened.error.isEmpty() ? QStringLiteral("it is gone") : opened.error));
        return nullptr;
    }
    QString error;
    const QByteArray bytes = readAtMost(opened.fd.get(), kLargestFile, &error);
    if (!error.isEmpty()) {
        qWarning("Playing the default sound for %s: %s", qPrintable(path), qPrintable(error));
        return nullptr;
    }
    QString notAWave;
    const QByteArray wave = waveCutTo(bytes, kLongestSound, &notAWave);
    if (wave.isNull()) {
        qWarning("Playing the default sound for %s: %s", qPrintable(path), qPrintable(notAWave));
        return nullptr;
    }
    Mix_Chunk *chunk = decodeBytes(wave);
    if (!chunk)
        qWarning("Playing the default sound for %s: %s", qPrintable(path), m_mixer->getError());
    return chunk;
}

Mix_Chunk *SdlSound::decodeBytes(const QByteArray &bytes)
{
    SDL_RWops *source = m_mixer->rwFromConstMem(bytes.constData(), int(bytes.size()));
    Mix_Chunk *chunk = source ? m_mixer->loadWavRw(source, 1) : nullptr;
    if (chunk) {
        // The sound as the device plays it, cut at a whole frame.
        const auto frame = Uint32(m_bytesPerFrame);
        const auto longest = Uint32(qint64(m_bytesPerSecond) * kLongestSound.count() / 1000000000LL);
        chunk->alen = std::min(chunk->alen, longest - longest % frame);
    }
    return chunk;
}

Mix_Chunk *SdlSound::defaultSound()
{
    if (m_default)
        return m_default;
    const QString bell =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(kBellName));
    if (!bell.isEmpty()) {
        QFile file(bell);
        if (file.open(QIODevice::ReadOnly))
            m_default = decodeBytes(file.readAll());
    }
    if (!m_default)
        m_default = decodeBytes(waveFileBytes(carriedBell()));
    return m_default;
}

std::chrono::nanoseconds SdlSound::lengthOf(const Mix_Chunk &chunk) const
{
    return std::chrono::nanoseconds(1000000000LL * chunk.alen / m_bytesPerSecond);
}
