#pragma once

#include "platform/inputhold.h"
#include "platform/soundport.h"
#include "platform/fileidentity.h"

#include <QHash>

#include <chrono>

struct Mix_Chunk;
struct MixerLibrary;

// Wave playback through SDL_mixer. Nothing of SDL is loaded or started until
// sound is first wanted; then the audio device opens once and stays open, and
// every sound is decoded once and kept, so a hit plays at once. The caller
// waits until the sound has been heard to its end: SDL_mixer reports the end
// when the last sample has gone into the device's buffer, which is then still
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

private:
    enum class Device { NotTried, Open, Failed };
    struct Decoded
    {
        FileIdentity identity;
        Mix_Chunk *chunk;  // nullptr: the file does not decode
    };

    void openDevice();
    void closeDevice();
    Mix_Chunk *soundFor(const QString &file);
    Mix_Chunk *decodeFile(const QString &path, const FileIdentity &identity);
    Mix_Chunk *decodeBytes(const QByteArray &bytes);
    Mix_Chunk *defaultSound();
    std::chrono::nanoseconds lengthOf(const Mix_Chunk &chunk) const;
    static void channelFinished(int channel);

    const MixerLibrary *m_mixer = nullptr;
    Device m_device = Device::NotTried;
    int m_bytesPerFrame = 0;
    int m_bytesPerSecond = 0;
    std::chrono::nanoseconds m_heardAfterFinished{0};
    QHash<QString, Decoded> m_decoded;  // by the name played
    Mix_Chunk *m_default = nullptr;
    InputHold m_hold;
    bool m_playing = false;
};
