#include "sound/sdlsound.h"

#include "sound/sdllibrary.h"
#include "sound/synthesis.h"
#include "sound/wavedecoder.h"
#include "sound/wavefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QtDebug>

#include <cstring>

#include <fcntl.h>

namespace {

using namespace std::chrono_literals;

// A small device buffer, so that the end the device asks for is close to the
// end that is heard: 512 frames are 11.6 ms at 44.1 kHz. With 256 a loaded
// machine let PulseAudio run dry now and then, and the sound broke up.
constexpr int kBufferFrames = 512;
constexpr int kFrequency = 44100;

// What the audio server adds to the device buffer before the last sample is
// heard (measured with PulseAudio and a 512-frame buffer: the end is heard
// 14 to 18 ms after the last samples are handed over).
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
    if (m_busy)
        return;
    if (m_device == Device::NotTried)
        openDevice();
    if (m_device != Device::Open)
        return;
    const QByteArray samples = soundFor(file);
    if (samples.isEmpty())
        return;

    m_busy = true;
    m_hold.arm();
    const auto started = std::chrono::steady_clock::now();
    // The whole wait, the end still to be heard included, keeps to the bound.
    const auto bound = std::min(lengthOf(samples) + kStartAllowance, kLongestSound);
    startPlaying(samples);
    if (m_hold.hold(bound)) {
        m_hold.arm();
        const auto left = kLongestSound - (std::chrono::steady_clock::now() - started);
        m_hold.hold(std::min<std::chrono::nanoseconds>(m_heardAfterLastFill, left));
    }
    // A device that is stuck gives the sound up here, so the next one starts clean.
    stopPlaying();
    m_busy = false;
}

std::optional<std::chrono::nanoseconds> SdlSound::heldLength(const QString &file) const
{
    const auto it = m_decoded.constFind(file);
    if (it == m_decoded.cend() || it->samples.isEmpty())
        return std::nullopt;
    return lengthOf(it->samples);
}

qsizetype SdlSound::heldBytes() const
{
    qsizetype bytes = m_default.capacity();
    for (const Decoded &decoded : m_decoded)
        bytes += decoded.samples.capacity();
    return bytes;
}

void SdlSound::openDevice()
{
    m_device = Device::Failed;
    m_sdl = SdlLibrary::get();
    if (!m_sdl)
        return;
    // Ctrl+C and the session's end keep stopping the game as before.
    m_sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_sdl->setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, qPrintable(QCoreApplication::applicationName()));
    pinWaveReading(*m_sdl);
    if (m_sdl->initSubSystem(SDL_INIT_AUDIO) != 0) {
        qWarning("Sound is off: %s", m_sdl->getError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlSound::fillDevice;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    m_deviceId = m_sdl->openAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_deviceId == 0) {
        qWarning("Sound is off: no audio device (%s)", m_sdl->getError());
        m_sdl->quitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_sampleFormat = got.format;
    m_channels = got.channels;
    m_rate = got.freq;
    m_silence = got.silence;
    m_heardAfterLastFill = std::chrono::nanoseconds(1000000000LL * got.samples / got.freq) + kServerLatency;
    m_device = Device::Open;
    // The device plays silence from now on, and a sound as soon as it is given one.
    m_sdl->pauseAudioDevice(m_deviceId, 0);
}

void SdlSound::closeDevice()
{
    if (m_device != Device::Open)
        return;
    m_sdl->closeAudioDevice(m_deviceId);
    m_deviceId = 0;
    m_playing.clear();
    m_decoded.clear();
    m_default.clear();
    m_sdl->quitSubSystem(SDL_INIT_AUDIO);
    m_device = Device::NotTried;
}

void SdlSound::startPlaying(const QByteArray &samples)
{
    m_sdl->lockAudioDevice(m_deviceId);
    m_playing = samples;
    m_playedBytes = 0;
    m_endToTell = true;
    m_sdl->unlockAudioDevice(m_deviceId);
}

void SdlSound::stopPlaying()
{
    m_sdl->lockAudioDevice(m_deviceId);
    m_playing.clear();
    m_playedBytes = 0;
    m_endToTell = false;
    m_sdl->unlockAudioDevice(m_deviceId);
}

// Runs on SDL's audio thread with the device locked: the game's thread
// changes what is played only under the same lock.
void SdlSound::fillDevice(void *self, quint8 *buffer, int length)
{
    auto *sound = static_cast<SdlSound *>(self);
    const qsizetype copied = std::min<qsizetype>(length, sound->m_playing.size() - sound->m_playedBytes);
    std::memcpy(buffer, sound->m_playing.constData() + sound->m_playedBytes, std::size_t(copied));
    std::memset(buffer + copied, sound->m_silence, std::size_t(length - copied));
    sound->m_playedBytes += copied;
    if (sound->m_endToTell && sound->m_playedBytes == sound->m_playing.size()) {
        sound->m_endToTell = false;
        sound->m_hold.release();
    }
}

QByteArray SdlSound::soundFor(const QString &file)
{
    // The name as given: a relative one is looked up in the working folder
    // itself, whose own name need not survive being spelt out as a QString.
    const std::optional<FileIdentity> identity = identityOf(file);
    if (!identity)
        return defaultSound();
    auto it = m_decoded.find(file);
    if (it == m_decoded.end() || it->identity != *identity)
        it = m_decoded.insert(file, Decoded{*identity, decodeFile(file, *identity)});
    return it->samples.isEmpty() ? defaultSound() : it->samples;
}

QByteArray SdlSound::decodeFile(const QString &path, const FileIdentity &identity)
{
    if (identity.size > kLargestFile) {
        qWarning("Playing the default sound for %s: the file is larger than %lld bytes",
                 qPrintable(path), kLargestFile);
        return QByteArray();
    }
    // Only a regular file is read, and what is opened is looked at again: a
    // pipe or a device swapped in since would otherwise hold the game.
    const OpenedRegularFile opened = openRegularFile(AT_FDCWD, QFile::encodeName(path), true, path);
    if (opened.status != OpenedRegularFile::Status::Open) {
        qWarning("Playing the default sound for %s: %s", qPrintable(path),
                 qPrintable(opened.error.isEmpty() ? QStringLiteral("it is gone") : opened.error));
        return QByteArray();
    }
    QString error;
    const QByteArray bytes = readAtMost(opened.fd.get(), kLargestFile, &error);
    if (!error.isEmpty()) {
        qWarning("Playing the default sound for %s: %s", qPrintable(path), qPrintable(error));
        return QByteArray();
    }
    const QByteArray samples = decode(bytes, &error);
    if (samples.isEmpty())
        qWarning("Playing the default sound for %s: %s", qPrintable(path), qPrintable(error));
    return samples;
}

// The game's own bell: the one sound that always decodes.
QByteArray SdlSound::defaultSound()
{
    if (m_default.isEmpty()) {
        QString error;
        m_default = decode(waveFileBytes(bellSound()), &error);
        if (m_default.isEmpty())
            qWarning("No default sound: %s", qPrintable(error));
    }
    return m_default;
}

std::chrono::nanoseconds SdlSound::lengthOf(const QByteArray &samples) const
{
    return std::chrono::nanoseconds(1000000000LL * samples.size() / deviceFormat().bytesPerSecond());
}

DeviceFormat SdlSound::deviceFormat() const
{
    return {m_sampleFormat, m_channels, m_rate};
}

QByteArray SdlSound::decode(const QByteArray &bytes, QString *why) const
{
    return decodeForDevice(*m_sdl, bytes, deviceFormat(), kLongestSound, why);
}
