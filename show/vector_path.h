#pragma once
// Whether the AVX2 + FMA code paths may run on this processor.

namespace vl {

bool vectorPathAllowed();

} // namespace vl
