#include "ui/diagnostics/diagnostics_facts.h"

namespace vl {

// Until the CPU simulation chooses among its kernels, it always runs the
// portable one.
int32_t sparkKernelInUse() {
    return 0;
}

} // namespace vl
