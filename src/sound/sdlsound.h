#pragma once

#include "platform/fileidentity.h"
#include "platform/inputhold.h"
#include "platform/soundport.h"

#include <QByteArray>
#include <QHash>

#include <chrono>
#include <optional>

struct DeviceFormat;
struct SdlLibrary;

// Wave playback through SDL. Nothing of SDL is loaded or started until sound
// is first wanted; then the audio device opens once and stays open, and every
// sound is decoded once, in the device's format, and kept, so a hit plays at
// once. The caller waits until the sound has been heard to its end: the device
// asks for its last samples when they go into its buffer, which is then still
// to be heard, and the wait covers that too.
class SdlSound : public SoundPort
{
public:
    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound &) = delete;
    SdlSound &operator=(const SdlSound &) = delete;

    // Opens the device unless it is open (again after a failed try), and
    // decodes the files and the default sound.
    void prepare(const QStringList &files) override;
    // Returns at once when there is no audio device.
    void playToEnd(const QString &file) override;

    bool deviceOpen() const { return m_device == Device::Open; }
    // How long the sound kept for `file` plays; none when it has not been
    // prepared or gives the default sound.
    std::optional<std::chrono::nanoseconds> heldLength(const QString &file) const;
    // The memory every kept sound takes, the default sound's included.
    qsizetype heldBytes() const;

private:
    enum class Device { NotTried, Open, Failed };
    struct Decoded
    {
        FileIdentity identity;
        QByteArray samples;  // empty: the file does not decode
    };

    void openDevice();
    void closeDevice();
    QByteArray soundFor(const QString &file);
    QByteArray decodeFile(const QString &path, const FileIdentity &identity);
    QByteArray defaultSound();
    DeviceFormat deviceFormat() const;
    QByteArray decode(const QByteArray &bytes, QString *why) const;
    std::chrono::nanoseconds lengthOf(const QByteArray &samples) const;
    void startPlaying(const QByteArray &samples);
    void stopPlaying();
    // Fills the device's buffer; runs on SDL's audio thread.
    static void fillDevice(void *self, quint8 *buffer, int length);

    const SdlLibrary *m_sdl = nullptr;
    Device m_device = Device::NotTried;
    quint32 m_deviceId = 0;
    // The device's format (see DeviceFormat), as it opened.
    quint16 m_sampleFormat = 0;
    int m_channels = 0;
    int m_rate = 0;
    std::chrono::nanoseconds m_heardAfterLastFill{0};
    QHash<QString, Decoded> m_decoded;  // by the name played
    QByteArray m_default;
    InputHold m_hold;
    bool m_busy = false;

    // What the device plays, shared with the audio thread under the device's lock.
    QByteArray m_playing;
    qsizetype m_playedBytes = 0;
    bool m_endToTell = false;
    quint8 m_silence = 0;
};
