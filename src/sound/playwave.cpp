// Sound switched on and off from the menu, and the one way the game plays a wave.

#include "app/frmmain.h"
#include "app/globals.h"
#include "platform/soundport.h"

#include <QAction>

void frmMain::PlayWave(const QString &fileName, qint16)
{
    // Flags 0 is the only kind of play the game asks for: to the end, synchronously.
    if (soundOn)
        playHeld(fileName);
}

void frmMain::mnuSoundMode_Click()
{
    mnuSoundMode->setChecked(!mnuSoundMode->isChecked());
    soundOn = mnuSoundMode->isChecked();
    if (soundOn)
        m_sound.prepare({hitSoundFile, crashSoundFile});
}
