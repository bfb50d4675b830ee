#include "platform/MediaModule.h"

#include "platform/ProgramModule.h"

MediaModule* LoadedMediaModule()
{
    static MediaModule* const module = [] {
        const auto entry = reinterpret_cast<MediaModuleEntry>(
            ProgramModuleEntry(QStringLiteral(LANHE_MEDIA_MODULE), LANHE_MEDIA_ENTRY));
        return entry ? entry() : nullptr;
    }();
    return module;
}
