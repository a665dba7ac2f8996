// An engine on a machine without a usable graphics driver declines with
// the adapter text instead of crashing.

#include "engine/engine.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(EngineWithoutVulkan, InitializeFailsWithTheAdapterText) {
    Engine engine;
    EngineView view;
    view.width = 64;
    view.height = 64;
    std::wstring error;
    EXPECT_FALSE(engine.initialize(Settings{}, {view}, 1, 0, RunOptions{}, &error));
    EXPECT_EQ(error, L"No Vulkan adapter is available.");
    EXPECT_FALSE(engine.renderFrame(1.0 / 60)); // fit only for destruction, and safe to call
    EXPECT_FALSE(engine.saveScreenshot(L"never.png"));
    Engine quiet;
    EXPECT_FALSE(quiet.initialize(Settings{}, {}, 1, 0, RunOptions{}, nullptr));
}

} // namespace
} // namespace vl
