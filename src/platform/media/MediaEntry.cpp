// The media module's only export: its entry point.
#include "platform/MediaModule.h"
#include "platform/media/QtVideoPlayer.h"
#include "platform/media/WaveOutput.h"

namespace {
class QtMedia final : public MediaModule {
public:
    // Each call hands out a new, independent sound output.
    std::unique_ptr<SoundOutput> CreateSoundOutput() override { return std::make_unique<WaveOutput>(); }
    std::unique_ptr<VideoPlayer> CreateVideoPlayer(QWidget* window) override
    {
        return std::make_unique<QtVideoPlayer>(window);
    }
};
}  // namespace

// Exported with C linkage and default visibility, so the symbol can be looked up by this plain
// name in the loaded module.
extern "C" __attribute__((visibility("default"))) MediaModule* LanheMediaModule()
{
    // A function-local static, so every call returns the same module object, created on the first
    // call.
    static QtMedia media;
    return &media;
}
