// Output and overlay-texture rules that need no device: the noise texture,
// the font cells, the sizes of an output's targets, the swap-chain choices
// and the picture conversion of screenshots.

#include "gpu/swapchain.h"
#include "render/font_atlas.h"
#include "render/noise_texture.h"
#include "render/output_frame.h"
#include "render/render_output.h"
#include "render/screenshot.h"
#include "show/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vl {
namespace {

TEST(NoiseTexture, TexelsMatchAnIndependentEvaluation) {
    // Computed separately in single precision from the octave table.
    struct Case {
        int x, y;
        int expected;
    };
    // The list holds the first texel, its right neighbour and the last texel (255, 255), with
    // others spread between them. Equality is exact, so a rounding difference of one step fails.
    const Case cases[] = {{0, 0, 52},     {1, 0, 53},   {17, 5, 112}, {100, 200, 134},
                          {255, 255, 53}, {31, 32, 74}, {128, 64, 98}};
    for (const Case& c : cases) {
        EXPECT_EQ(noiseTexel(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(NoiseTexture, TexelAtTheOriginIsTheWeightedSumOfTheFourFirstLatticeValues) {
    // Each seed is twice the one before, modulo 2^32: 2 x 3178843872 = 6357687744, which wraps to
    // 2062720448. The periods double along with them, from 8 to 64.
    const float a = noiseLatticeValue(0, 0, 8, 794710968u);
    const float b = noiseLatticeValue(0, 0, 16, 1589421936u);
    const float c = noiseLatticeValue(0, 0, 32, 3178843872u);
    const float d = noiseLatticeValue(0, 0, 64, 2062720448u);
    // The weights add up to 15/16, so the factor 16/15 brings the sum back to a full range of 1.
    // Adding 0.5 before the cast rounds to the nearest byte.
    const float v = (0.5f * a + 0.25f * b + 0.125f * c + 0.0625f * d) * 16.0f / 15.0f;
    EXPECT_EQ(noiseTexel(0, 0), static_cast<int>(v * 255.0f + 0.5f));
}

TEST(NoiseTexture, TilesInBothDirectionsAndSpreadsAroundTheMiddle) {
    const std::vector<uint8_t> texels = makeNoiseTexels();
    ASSERT_EQ(texels.size(), 65536u);
    // One step past the last column or row lands on the first again, for
    // every octave, since every period divides 256.
    for (int i = 0; i < kNoiseSize; ++i) {
        // Texels are stored row by row, so i * 256 is the first texel of row i, and the plain
        // index i in the next check is column i of row 0.
        EXPECT_EQ(noiseTexel(256, i), texels[static_cast<size_t>(i) * 256]) << "row " << i;
        EXPECT_EQ(noiseTexel(i, 256), texels[static_cast<size_t>(i)]) << "column " << i;
    }
    // The lattice repeats with its period and differs within it.
    EXPECT_EQ(noiseLatticeValue(3, 5, 8, 7u), noiseLatticeValue(11, 13, 8, 7u));
    // The point (11, 13) above is (3, 5) moved by one period of 8 both ways, while (4, 5) is a
    // direct neighbour inside the period.
    EXPECT_NE(noiseLatticeValue(3, 5, 8, 7u), noiseLatticeValue(4, 5, 8, 7u));
    double sum = 0.0;
    int low = 255, high = 0;
    for (uint8_t t : texels) {
        sum += t;
        low = std::min<int>(low, t);
        high = std::max<int>(high, t);
    }
    const double mean = sum / texels.size();
    // The mean may move by half a step, but the extremes are exact. Together they catch a changed
    // seed, weight or rounding that the few sampled texels could miss.
    EXPECT_NEAR(mean, 113.6, 0.5);
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 241);
}

TEST(FontAtlas, CellsFollowTheCharacterCodes) {
    struct Case {
        int code, column, row;
        wchar_t drawn;
    };
    // Codes count from 32 in rows of 16: 65 - 32 = 33 is row 2, column 1. The last cell, code 127,
    // does not draw its own character but the degree sign, 0xB0.
    const Case cases[] = {{32, 0, 0, L' '}, {65, 1, 2, L'A'},   {47, 15, 0, L'/'},
                          {48, 0, 1, L'0'}, {126, 14, 5, L'~'}, {127, 15, 5, static_cast<wchar_t>(0xB0)}};
    for (const Case& c : cases) {
        const FontCell cell = fontCellOf(c.code);
        EXPECT_EQ(cell.column, c.column) << c.code;
        EXPECT_EQ(cell.row, c.row) << c.code;
        EXPECT_EQ(fontCellCharacter(c.code), c.drawn) << c.code;
    }
}

TEST(OutputTargets, SizesFollowTheScalesAndTheBloomChainHalvesTheOutput) {
    // Both scales apply to the output size, not to each other: the smoke target is 1920 x 0.25 =
    // 480 wide, not a quarter of the scene's 960.
    OutputTargetSizes sizes = outputTargetSizes(1920, 1080, 0.5f, 0.25f);
    EXPECT_EQ(sizes.scene, (TargetSize{960, 540}));
    EXPECT_EQ(sizes.smoke, (TargetSize{480, 270}));
    // Halving rounds up: 135 rows become 68, not 67. Scaled extents round down instead, as the
    // test of extents below two shows.
    const TargetSize bloom[] = {{960, 540}, {480, 270}, {240, 135}, {120, 68}, {60, 34}, {30, 17}};
    for (int i = 0; i < kBloomLevels; ++i) {
        EXPECT_EQ(sizes.bloom[i], bloom[i]) << "level " << i;
    }

    // A 1 x 1 output is 1 x 1 everywhere.
    sizes = outputTargetSizes(1, 1, 1.0f, 0.125f);
    EXPECT_EQ(sizes.scene, (TargetSize{1, 1}));
    EXPECT_EQ(sizes.smoke, (TargetSize{1, 1}));
    for (const TargetSize& level : sizes.bloom) {
        EXPECT_EQ(level, (TargetSize{1, 1}));
    }
}

// At 1920 x 1080 the two largest levels are drawn and the four small ones
// computed; a 4K output draws one level more.
TEST(OutputTargets, SmallBloomLevelsAreComputed) {
    struct Case {
        int32_t width;
        int32_t height;
        bool computed;
    };
    // The area decides, not one side: 256 x 256 and 1024 x 64 both have 65536 texels and are
    // drawn, while 960 x 64 with 61440 is computed. A width of 960 appears on both sides.
    const Case cases[] = {{960, 540, false}, {480, 270, false}, {240, 135, true},  {120, 68, true},
                          {30, 17, true},    {1, 1, true},      {256, 256, false}, {256, 192, true},
                          {1024, 64, false}, {960, 64, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(bloomLevelComputed(c.width, c.height), c.computed) << c.width << " x " << c.height;
    }
    // The chain starts at 1920 x 1080 here, so 480 x 270 is the third level and still drawn, and
    // 240 x 135 is the first one computed.
    const OutputTargetSizes uhd = outputTargetSizes(3840, 2160, 0.5f, 0.25f);
    const bool computed[] = {false, false, false, true, true, true};
    for (int i = 0; i < kBloomLevels; ++i) {
        EXPECT_EQ(bloomLevelComputed(uhd.bloom[i].width, uhd.bloom[i].height), computed[i]) << "level " << i;
    }
}

TEST(OutputTargets, ExtentsBelowTwoBecomeOne) {
    struct Case {
        int32_t size;
        float scale;
        int32_t expected;
    };
    // Products are cut, not rounded: 101 x 0.5 = 50.5 gives 50 and 7 x 0.25 = 1.75 gives 1. NaN
    // fails every ordered comparison and has no defined conversion to an integer, so it needs a
    // path that ends at 1 before the cast.
    const Case cases[] = {
        {100, 0.5f, 50}, {3, 0.5f, 1},   {4, 0.5f, 2},    {101, 0.5f, 50},
        {7, 0.25f, 1},   {100, 0.0f, 1}, {100, -1.0f, 1}, {100, std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(scaledTargetExtent(c.size, c.scale), c.expected) << c.size << " x " << c.scale;
    }
}

TEST(SwapChainChoice, PresentModeBySyncTearingAndWhatIsOffered) {
    struct Case {
        bool sync, tearing, immediate, mailbox;
        VkPresentModeKHR expected;
    };
    // Sync wins over everything else. Without it, immediate comes first only when tearing is
    // wanted; otherwise mailbox is preferred and immediate is the second choice. FIFO ends the
    // list because Vulkan requires every surface that can present to support it.
    const Case cases[] = {
        {true, true, true, true, VK_PRESENT_MODE_FIFO_KHR},
        {false, true, true, true, VK_PRESENT_MODE_IMMEDIATE_KHR},
        {false, false, true, true, VK_PRESENT_MODE_MAILBOX_KHR},
        {false, false, true, false, VK_PRESENT_MODE_IMMEDIATE_KHR},
        {false, true, false, true, VK_PRESENT_MODE_MAILBOX_KHR},
        {false, true, false, false, VK_PRESENT_MODE_FIFO_KHR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choosePresentMode(c.sync, c.tearing, c.immediate, c.mailbox), c.expected)
            << c.sync << c.tearing << c.immediate << c.mailbox;
    }
}

TEST(SwapChainChoice, SurfaceFormatPrefersLinearHalfFloatForHdrAndUnormOtherwise) {
    const VkSurfaceFormatKHR linear{VK_FORMAT_R16G16B16A16_SFLOAT, VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT};
    const VkSurfaceFormatKHR halfSrgb{VK_FORMAT_R16G16B16A16_SFLOAT, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    const VkSurfaceFormatKHR bgra{VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    const VkSurfaceFormatKHR bgraSrgb{VK_FORMAT_B8G8R8A8_SRGB, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    const VkSurfaceFormatKHR rgba{VK_FORMAT_R8G8B8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};

    // The sRGB format stands first and the wanted ones later, so simply taking the first entry
    // would fail both checks.
    const VkSurfaceFormatKHR all[] = {bgraSrgb, bgra, halfSrgb, linear, rgba};
    EXPECT_EQ(chooseSurfaceFormat(all, true).colorSpace, VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT);
    // Both unorm orders are offered and BGRA comes earlier in the list, yet RGBA is chosen, so the
    // preference does not follow the order of the offer.
    EXPECT_EQ(chooseSurfaceFormat(all, false).format, VK_FORMAT_R8G8B8A8_UNORM);
    const VkSurfaceFormatKHR noLinear[] = {bgraSrgb, halfSrgb, bgra};
    // Without the linear colour space the half-float format is still preferred to 8 bits, here
    // with the sRGB colour space.
    EXPECT_EQ(chooseSurfaceFormat(noLinear, true).format, VK_FORMAT_R16G16B16A16_SFLOAT);
    // An HDR request on an 8-bit-only surface gets 8-bit unorm, never sRGB
    // (the picture is already encoded).
    const VkSurfaceFormatKHR eightBit[] = {bgraSrgb, bgra};
    EXPECT_EQ(chooseSurfaceFormat(eightBit, true).format, VK_FORMAT_B8G8R8A8_UNORM);
    // When the surface offers nothing but sRGB, that format is returned rather than one the
    // surface does not have.
    const VkSurfaceFormatKHR odd[] = {bgraSrgb};
    EXPECT_EQ(chooseSurfaceFormat(odd, false).format, VK_FORMAT_B8G8R8A8_SRGB);
}

TEST(Screenshot, ScrgbChannelsBecomeSrgbBytesWith200NitsAsWhite) {
    struct Case {
        float value;
        int expected;
    };
    // In scRGB 1.0 stands for 80 nits, so 200 nits is 2.5 and becomes 255. The value 0.25 is a
    // tenth of white, which the sRGB curve encodes as about 0.349, or 89. The value 0.005 is 0.002
    // of white, on the straight part of the curve: 12.92 x 0.002 x 255 = 6.6, rounded to 7.
    const Case cases[] = {{2.5f, 255}, {0.25f, 89},   {0.0f, 0},
                          {-1.0f, 0},  {100.0f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
                          {0.005f, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(scrgbToSrgbByte(c.value), c.expected) << c.value;
    }
}

TEST(Screenshot, PicturesBecomeBgraRowsHonouringThePitch) {
    // Two 2-pixel rows of 8-bit texels with 4 padding bytes per row.
    const uint8_t rgba[] = {1, 2, 3, 9, 4, 5, 6, 9, 0, 0, 0, 0, 7, 8, 9, 9, 10, 11, 12, 9, 0, 0, 0, 0};
    // The pitch of 12 is two 4-byte texels plus the 4 padding bytes. A conversion that ignored it
    // would read the zeros as the start of the second row.
    ReadbackFootprint footprint{0, 12, 2, 2, VK_FORMAT_R8G8B8A8_UNORM};
    std::vector<uint8_t> pixels;
    convertPictureToBgra(rgba, footprint, pixels);
    // Red and blue change places, and the source alpha of 9 is replaced by 255 so that the picture
    // is opaque.
    const std::vector<uint8_t> expected = {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255};
    EXPECT_EQ(pixels, expected);
    footprint.format = VK_FORMAT_B8G8R8A8_UNORM; // already in the stored order
    // The same vector is passed again, so the call has to replace its contents rather than append
    // to them.
    convertPictureToBgra(rgba, footprint, pixels);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));

    // Red 2.5 is white and becomes 255, green 0.25 becomes 89 and blue stays 0, stored as blue,
    // green, red.
    const uint16_t half[] = {floatToHalf(2.5f), floatToHalf(0.25f), floatToHalf(0.0f), floatToHalf(1.0f)};
    footprint = {0, 8, 1, 1, VK_FORMAT_R16G16B16A16_SFLOAT};
    convertPictureToBgra(reinterpret_cast<const uint8_t*>(half), footprint, pixels);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 89, 255, 255}));
}

TEST(OutputFrame, ScalesClampIntoTheirRanges) {
    struct Case {
        float scale, minimum, expected;
    };
    // The upper limit is 1 in each case, while the lower one is passed in. NaN has to come out as
    // the minimum, which a clamp does only if its comparisons are ordered for it.
    const Case cases[] = {{1.5f, 0.25f, 1.0f},
                          {0.05f, 0.125f, 0.125f},
                          {0.5f, 0.25f, 0.5f},
                          {0.25f, 0.25f, 0.25f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.125f, 0.125f},
                          {-1.0f, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        EXPECT_EQ(clampOutputScale(c.scale, c.minimum), c.expected) << c.scale;
    }
}

TEST(OutputFrame, ScaledViewConstantsChangeOnlyTheSizeFields) {
    uint8_t view[kViewConstantsBytes];
    for (size_t i = 0; i < sizeof view; ++i) {
        // Neighbouring bytes differ, and since 7 is odd the pattern repeats only after 256 bytes,
        // so a field that was shifted or cleared shows up in the comparisons below.
        view[i] = static_cast<uint8_t>(i * 7);
    }
    auto put = [&](uint32_t offset, float value) { std::memcpy(view + offset, &value, 4); };
    put(28, 500.0f);  // pixels per unit
    put(32, 1920.0f); // width
    put(36, 1080.0f); // height
    uint8_t scaled[kViewConstantsBytes];
    // The two scales differ on purpose, so that a mix-up of width and height shows. The pixels per
    // unit follow the width scale: 500 x 0.5 = 250.
    scaleViewConstants(view, 0.5f, 0.25f, scaled);
    auto get = [&](uint32_t offset) {
        float value;
        std::memcpy(&value, scaled + offset, 4);
        return value;
    };
    EXPECT_EQ(get(28), 250.0f);
    EXPECT_EQ(get(32), 960.0f);
    EXPECT_EQ(get(36), 270.0f);
    // The source holds only pattern bytes at offsets 40 and 44, so these reciprocals must be
    // computed from the scaled sizes: 1/960 and 1/270.
    EXPECT_EQ(get(40), 1.0f / 960.0f);
    EXPECT_EQ(get(44), 1.0f / 270.0f);
    // The five floats at offsets 28 to 47 are the ones that may change; the bytes on both sides
    // must be identical.
    EXPECT_EQ(std::memcmp(view, scaled, 28), 0);
    EXPECT_EQ(std::memcmp(view + 48, scaled + 48, kViewConstantsBytes - 48), 0);
}

} // namespace
} // namespace vl
