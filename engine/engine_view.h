#pragma once
// What the engine draws into for one output: a window or an off-screen
// target, its desktop place and pixel size, its physical scale and the
// display's HDR facts. Filled by the host (or a runner) before the engine is
// built; plain data.

#include <cstdint>

namespace vl {

struct EngineView {
    void* window = nullptr; // the output window (HWND); null for an off-screen target
    int32_t x = 0, y = 0;   // desktop position of the top-left corner
    int32_t width = 0, height = 0;
    bool primary = false;
    float mmPerPixel = 0;   // 0 when the physical size is unavailable
    bool hdr = false;       // the display reports HDR output
    float sdrWhiteNits = 80;
    float maxNits = 1000;
};

} // namespace vl
