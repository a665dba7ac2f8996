/*
 * Allows the vector path when the processor has both AVX2 and FMA, unless VL_FORCE_SCALAR is
 * exactly 1.
 */
#include "show/vector_path.h"

#include "core/os.h"

namespace vl {

bool vectorPathAllowed() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        return false;
    }
    const auto force = environmentVariable(L"VL_FORCE_SCALAR");
    return !(force && *force == L"1");
}

} // namespace vl
