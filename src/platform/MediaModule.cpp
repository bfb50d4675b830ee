/*
 * Loads the media module on the first call and returns that same pointer afterward.
 */
#include "platform/MediaModule.h"

#include "platform/ProgramModule.h"

MediaModule* LoadedMediaModule()
{
    static MediaModule* const module =
        ProgramModuleInterface<MediaModule>(QStringLiteral(LANHE_MEDIA_MODULE), LANHE_MEDIA_ENTRY);
    return module;
}
