#include "engine/engine.h"

#include "engine/png_file.h"
#include "render/renderer.h"

namespace vl {

bool Engine::saveScreenshot(const std::wstring& path) {
    screenshotView = -1;
    if (!renderer) {
        return false;
    }
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!renderer->readScreenshot(pixels, width, height)) {
        return false;
    }
    return writePngFile(path, pixels.data(), width, height);
}

} // namespace vl
