// Wave playback as the game asks for it: the sound menu entry and the one
// procedure both callers go through.

#include "app/frmmain.h"
#include "app/globals.h"
#include "platform/soundport.h"

#include <QAction>

void frmMain::PlayWave(const QString &fileName, qint16 flags)
{
    // The game only ever asks for flags 0: play to the end before returning,
    // with the default sound when the file cannot be played. That is the
    // only way the sound port plays.
    Q_UNUSED(flags)
    if (!soundOn)
        return;
    emit events.soundPlayed(fileName);
    playHeld(fileName);
}

void frmMain::mnuSoundMode_Click()
{
    mnuSoundMode->setChecked(!mnuSoundMode->isChecked());
    soundOn = mnuSoundMode->isChecked();
    emit events.soundSwitched(soundOn);
    // The device opens and both sounds are decoded now, not at the first hit.
    if (soundOn)
        m_sound.prepare({hitSoundFile, crashSoundFile});
}
