// One ripple step on the launcher's 560 x 350 picture, measured against
// copying as many bytes as a step works over (two fields, two images and the
// surface: about 4 MB) in the same run.
#include "RatioReporter.h"
#include "shell/ripple/RippleApi.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Width = 560;
constexpr int Height = 350;
constexpr std::size_t StepBytes = std::size_t(5) * Width * Height * sizeof(std::uint32_t);

void RippleStep(benchmark::State& state)
{
    std::vector<std::uint32_t> picture(std::size_t(Width) * Height);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = std::uint32_t(i * 2654435761u) & 0x00FFFFFF;
    std::vector<std::uint32_t> surface(picture.size());
    const RipplePicture in{picture.data(), Width, Height, Width * 4};
    RippleSurface out{surface.data(), Width, Height, Width * 4};
    WaterInit(&in);
    int step = 0;
    for (auto _ : state) {
        // A splash now and then keeps the water moving, as the mouse does.
        if (step++ % 100 == 0)
            WaterMouseAction(&out, 0, 0, Width / 2, Height / 2, 60, 500);
        else
            WaterTimer(&out, 0, 0);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RippleStep);

void CopyStepBytes(benchmark::State& state)
{
    std::vector<unsigned char> from(StepBytes, 1), to(StepBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), StepBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyStepBytes);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.times.count("RippleStep") && reporter.times.count("CopyStepBytes"))
        std::printf("ripple step / copy of %zu bytes: %.2f (target <= 3)\n", StepBytes,
                    reporter.times["RippleStep"] / reporter.times["CopyStepBytes"]);
    benchmark::Shutdown();
    return 0;
}
