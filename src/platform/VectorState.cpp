#include "platform/VectorState.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace {
// Compiled for AVX but only called where the processor and the system have it.
__attribute__((target("avx"))) void ZeroUpperHalves()
{
    _mm256_zeroupper();
}
}  // namespace

void ClearUpperVectorState()
{
    if (__builtin_cpu_supports("avx"))
        ZeroUpperHalves();
}
#else
void ClearUpperVectorState() {}
#endif
