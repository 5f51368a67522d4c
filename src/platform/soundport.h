#pragma once

#include <QString>
#include <QStringList>

// Wave playback as the game relies on it. The game gets one of these at
// start-up; tests give it one that records what was asked for.
class SoundPort
{
public:
    virtual ~SoundPort() = default;

    // Sound has been switched on and these files may be played soon: the
    // chance to open the audio device and have them decoded before the first
    // hit. Cheap when called again.
    virtual void prepare(const QStringList &files) = 0;

    // Plays a wave file to its end before returning. Meanwhile the window
    // keeps painting and the player's input is held (as TimePort::holdInput
    // does). A file that cannot be played gives the default sound instead.
    // Never fails and never hangs: no audio device, a broken file or a stuck
    // device end the call a little after the sound's own length at most, and
    // a sound longer than 5 s is cut there.
    virtual void playToEnd(const QString &file) = 0;
};
