#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// The few functions of SDL and SDL_mixer that wave playback uses, looked up
// the first time sound is switched on. Linked into the program instead, the
// two libraries would bring some forty more shared libraries into every start
// (about 10 ms and 5 MB more, measured), for a game that starts silent.
struct MixerLibrary
{
    decltype(&::SDL_SetHint) setHint;
    decltype(&::SDL_InitSubSystem) initSubSystem;
    decltype(&::SDL_QuitSubSystem) quitSubSystem;
    decltype(&::SDL_GetError) getError;
    decltype(&::SDL_RWFromConstMem) rwFromConstMem;
    decltype(&::Mix_OpenAudioDevice) openAudioDevice;
    decltype(&::Mix_QuerySpec) querySpec;
    decltype(&::Mix_CloseAudio) closeAudio;
    decltype(&::Mix_AllocateChannels) allocateChannels;
    decltype(&::Mix_ChannelFinished) channelFinished;
    decltype(&::Mix_LoadWAV_RW) loadWavRw;
    decltype(&::Mix_FreeChunk) freeChunk;
    decltype(&::Mix_PlayChannel) playChannel;
    decltype(&::Mix_HaltChannel) haltChannel;

    // The functions, or nullptr when the libraries cannot be loaded (said
    // once on standard error). Loaded once; the libraries stay loaded.
    static const MixerLibrary *get();
};
