// Placeholder bodies until the file-choice dialog lands.
#include "app/frmmain.h"
void frmMain::mnuOpenHSDataFile_Click() {}
void frmMain::mnuOpenSoundFile_Click() {}
