/*
 * Fetches the picture captured by the last frame and writes it as a PNG, either to the given path
 * or under a name not yet taken. Both ways go through readCapture, which resets screenshotView
 * before it reads, so the host must set the view again even after a failed save.
 */
#include "engine/engine.h"

#include "engine/png_file.h"
#include "render/renderer.h"

namespace vl {

namespace {

// The picture the last frame captured; the capture is consumed either way.
bool readCapture(Engine& engine, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height) {
    engine.screenshotView = -1;
    return engine.renderer && engine.renderer->readScreenshot(pixels, width, height);
}

} // namespace

bool Engine::saveScreenshot(const std::wstring& path) {
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    // The file is written only after a successful read, so a missing capture leaves an existing
    // file untouched.
    return readCapture(*this, pixels, width, height) && writePngFile(path, pixels.data(), width, height);
}

bool Engine::saveNewScreenshot(const std::wstring& path, std::wstring* written) {
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    return readCapture(*this, pixels, width, height) &&
           writeNewPngFile(path, pixels.data(), width, height, written);
}

} // namespace vl
