/*
 * Loads SDL at run time and collects the addresses of its functions in one shared table. get()
 * hands out that table only when load() found the library and every name it asks for; each name
 * goes through resolve(), which warns when it is missing. The outcome is settled on the first
 * call, so a failed load is not tried again while the program runs.
 */
#include "sound/sdllibrary.h"

#include <QLibrary>
#include <QtDebug>

namespace {

template<typename Function>
bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        qWarning("Sound is off: %s", qPrintable(library.errorString()));
    return function != nullptr;
}

bool load(SdlLibrary &s)
{
    // Debian's run-time name; the -dev package only adds the unversioned link.
    static QLibrary sdl(QStringLiteral("SDL2-2.0"), 0);
    if (!sdl.load()) {
        qWarning("Sound is off: %s", qPrintable(sdl.errorString()));
        return false;
    }
    // A function added to the struct needs its own line here, or its pointer stays null though
    // get() succeeds.
    return resolve(sdl, "SDL_SetHint", s.setHint)
        && resolve(sdl, "SDL_SetHintWithPriority", s.setHintWithPriority)
        && resolve(sdl, "SDL_InitSubSystem", s.initSubSystem)
        && resolve(sdl, "SDL_QuitSubSystem", s.quitSubSystem)
        && resolve(sdl, "SDL_GetError", s.getError)
        && resolve(sdl, "SDL_RWFromConstMem", s.rwFromConstMem)
        && resolve(sdl, "SDL_LoadWAV_RW", s.loadWavRw)
        && resolve(sdl, "SDL_FreeWAV", s.freeWav)
        && resolve(sdl, "SDL_BuildAudioCVT", s.buildAudioCvt)
        && resolve(sdl, "SDL_ConvertAudio", s.convertAudio)
        && resolve(sdl, "SDL_OpenAudioDevice", s.openAudioDevice)
        && resolve(sdl, "SDL_CloseAudioDevice", s.closeAudioDevice)
        && resolve(sdl, "SDL_PauseAudioDevice", s.pauseAudioDevice)
        && resolve(sdl, "SDL_LockAudioDevice", s.lockAudioDevice)
        && resolve(sdl, "SDL_UnlockAudioDevice", s.unlockAudioDevice);
}

}  // namespace

const SdlLibrary *SdlLibrary::get()
{
    static SdlLibrary functions;
    static const bool loaded = load(functions);
    return loaded ? &functions : nullptr;
}
