/*
 * Clears the upper halves of the AVX registers, only on x86 CPUs that report AVX; on other
 * platforms ClearVectorState does nothing.
 */
#include "platform/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

#if defined(__x86_64__) || defined(__i386__)
namespace {
__attribute__((target("avx"))) void zeroUpperVectorHalves() { _mm256_zeroupper(); }
} // namespace
#endif

void ClearVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    // Checked at run time, so the AVX instruction runs only on CPUs that support it.
    if (__builtin_cpu_supports("avx"))
        zeroUpperVectorHalves();
#endif
}

} // namespace platform
