/*
 * Loads SDL and SDL_mixer at run time and fills one table with the addresses of their functions.
 * The first call of get() does the loading; later calls return the same result, failure included.
 * The table is handed out only when every lookup succeeded, so a caller tests one pointer rather
 * than each function.
 */
#include "sound/mixerlibrary.h"

#include <QLibrary>
#include <QtDebug>

namespace {

template<typename Function>
bool resolve(QLibrary &library, const char *name, Function &function)
{
    // The member's type comes from SDL's headers; nothing checks it against the symbol, so name
    // and member must match.
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        qWarning("Sound is off: %s", qPrintable(library.errorString()));
    return function != nullptr;
}

bool load(MixerLibrary &m)
{
    // Debian's run-time names; the -dev package only adds the unversioned links.
    static QLibrary sdl(QStringLiteral("SDL2-2.0"), 0);
    static QLibrary mixer(QStringLiteral("SDL2_mixer-2.0"), 0);
    if (!mixer.load() || !sdl.load()) {
        qWarning("Sound is off: %s", qPrintable(mixer.isLoaded() ? sdl.errorString()
                                                                 : mixer.errorString()));
        return false;
    }
    // The chain stops at the first name not found: one warning, and the members after it stay
    // null.
    return resolve(sdl, "SDL_SetHint", m.setHint)
        && resolve(sdl, "SDL_InitSubSystem", m.initSubSystem)
        && resolve(sdl, "SDL_QuitSubSystem", m.quitSubSystem)
        && resolve(sdl, "SDL_GetError", m.getError)
        && resolve(sdl, "SDL_RWFromConstMem", m.rwFromConstMem)
        && resolve(mixer, "Mix_OpenAudioDevice", m.openAudioDevice)
        && resolve(mixer, "Mix_QuerySpec", m.querySpec)
        && resolve(mixer, "Mix_CloseAudio", m.closeAudio)
        && resolve(mixer, "Mix_AllocateChannels", m.allocateChannels)
        && resolve(mixer, "Mix_ChannelFinished", m.channelFinished)
        && resolve(mixer, "Mix_LoadWAV_RW", m.loadWavRw)
        && resolve(mixer, "Mix_FreeChunk", m.freeChunk)
        && resolve(mixer, "Mix_PlayChannel", m.playChannel)
        && resolve(mixer, "Mix_HaltChannel", m.haltChannel);
}

}  // namespace

const MixerLibrary *MixerLibrary::get()
{
    static MixerLibrary functions;
    static const bool loaded = load(functions);
    return loaded ? &functions : nullptr;
}
