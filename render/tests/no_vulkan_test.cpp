// Run with Vulkan made unavailable (no driver natively, no vulkan-1.dll under
// Wine): everything fails with a text, nothing crashes.

#include "render/renderer.h"

#include "core/text.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(WithoutVulkan, AdaptersAreEmptyAndTheRendererSaysWhy) {
    EXPECT_TRUE(enumerateAdapters(true).empty());
    AdapterInfo adapter;
    EXPECT_FALSE(selectAdapter(L"", false, adapter));
    EXPECT_FALSE(selectAdapter(L"", true, adapter));

    RendererDesc desc;
    desc.debugLayer = true;
    Renderer renderer;
    std::wstring error;
    EXPECT_FALSE(renderer.initialize(desc, &error));
    std::printf("%s\n", toNarrow(error).c_str());
    EXPECT_EQ(error.rfind(L"Vulkan 1.1 is not available (", 0), 0u) << toNarrow(error);
    renderer.waitIdle();
}

} // namespace
} // namespace vl
