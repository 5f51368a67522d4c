// Placeholder bodies until sound lands.
#include "app/frmmain.h"
void frmMain::PlayWave(const QString &, qint16) {}
void frmMain::mnuSoundMode_Click() {}
