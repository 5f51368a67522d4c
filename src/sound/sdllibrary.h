#pragma once

#include <SDL.h>

// The functions of SDL that wave playback uses, looked up the first time
// sound is switched on. Linked into the program instead, SDL and the fifty
// libraries it links (display, audio server and input ones among them) would
// load at every start, for a game that starts silent.
struct SdlLibrary
{
    decltype(&::SDL_SetHint) setHint;
    decltype(&::SDL_SetHintWithPriority) setHintWithPriority;
    decltype(&::SDL_InitSubSystem) initSubSystem;
    decltype(&::SDL_QuitSubSystem) quitSubSystem;
    decltype(&::SDL_GetError) getError;
    decltype(&::SDL_RWFromConstMem) rwFromConstMem;
    decltype(&::SDL_LoadWAV_RW) loadWavRw;
    decltype(&::SDL_FreeWAV) freeWav;
    decltype(&::SDL_BuildAudioCVT) buildAudioCvt;
    decltype(&::SDL_ConvertAudio) convertAudio;
    decltype(&::SDL_OpenAudioDevice) openAudioDevice;
    decltype(&::SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&::SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&::SDL_LockAudioDevice) lockAudioDevice;
    decltype(&::SDL_UnlockAudioDevice) unlockAudioDevice;

    // The functions, or nullptr when the library cannot be loaded (said once
    // on standard error). Loaded once; the library stays loaded.
    static const SdlLibrary *get();
};
