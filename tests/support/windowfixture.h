#pragma once

#include "app/frmmain.h"
#include "support/scripteddialogs.h"
#include "support/scriptedsound.h"
#include "support/scriptedtime.h"
#include "support/workdir.h"

// One main window as the game starts it, in a scratch working directory of its
// own, with scripted dialogs, time and sound. The directory is entered before
// the window loads its first ranking and left after the window is gone.
struct WindowFixture
{
    ScopedWorkDir dir;
    ScriptedDialogs dialogs;
    ScriptedTime time;
    ScriptedSound sound;
    frmMain window{dialogs, time, sound};
};
