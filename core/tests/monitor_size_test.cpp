/*
 * Builds EDID blocks in memory and checks the physical size and monitor name that parseEdid takes
 * from them. makeEdid turns the few fields of EdidFields into a 128-byte block, so a table row
 * states just its sizes and names. The size is expected to follow the orientation of the given
 * pixel size. The plausibility rule is also tested by itself at its limits, and the device lookup
 * with names that must fail. Where a failing call gets an output already filled in, it must leave
 * it alone.
 */
#include "core/monitor_size.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vl {
namespace {

// The image size is in millimetres and the basic size in centimetres: {597, 336, 60, 34} describes
// one monitor both ways. Rows fill the fields by position, so their order matters.
struct EdidFields {
    int imageW = 0; // 0 with imageH 0: no detailed timing in the first descriptor
    int imageH = 0;
    uint8_t basicCmW = 0;
    uint8_t basicCmH = 0;
    std::vector<std::string> names; // one name descriptor each, from descriptor 1 on
};

// d points at an 18-byte descriptor whose text takes bytes 5 to 17. Shorter names are padded with
// spaces and longer ones cut at 13. The bytes before the tag must already be zero, or the
// descriptor would read as a timing.
void putName(uint8_t* d, const std::string& text) {
    d[3] = 0xFC;
    std::memset(d + 5, ' ', 13);
    std::memcpy(d + 5, text.data(), std::min<size_t>(text.size(), 13));
}

// Everything not set here stays zero, including the checksum in byte 127, so these blocks parse
// only while parseEdid does not insist on it.
std::vector<uint8_t> makeEdid(const EdidFields& s) {
    std::vector<uint8_t> e(128, 0);
    const uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::memcpy(e.data(), header, 8);
    e[21] = s.basicCmW;
    e[22] = s.basicCmH;
    // Without an image size the pixel clock stays zero as well, which marks the descriptor as
    // holding no timing.
    if (s.imageW != 0 || s.imageH != 0) {
        e[54] = 0x02; // pixel clock
        e[55] = 0x3A;
        // The low eight bits get a byte each and the upper four share byte 68. 597 is 0x255 and
        // 336 is 0x150, giving 0x55, 0x50 and 0x21.
        e[66] = static_cast<uint8_t>(s.imageW & 0xFF);
        e[67] = static_cast<uint8_t>(s.imageH & 0xFF);
        e[68] = static_cast<uint8_t>(((s.imageW >> 8) << 4) | (s.imageH >> 8));
    }
    // Descriptors 1 to 3, 18 bytes apart; a fourth name would be dropped.
    const size_t nameSlots[] = {72, 90, 108};
    for (size_t i = 0; i < s.names.size() && i < 3; ++i) {
        putName(e.data() + nameSlots[i], s.names[i]);
    }
    return e;
}

TEST(Edid, SizesAndOrientation) {
    struct Case {
        const char* name;
        EdidFields edid;
        int widthPx, heightPx;
        bool ok;
        float w, h;
    };
    // 1600 x 900 has a ratio of 1.78 against 1.25 for 1280 x 1024, so the basic 38 x 30 cm is used
    // instead and gives 380 x 300 mm. 40 x 30 fits its pixels but is below the 50 mm minimum.
    const Case cases[] = {
        {"27-inch 1440p", {597, 336, 60, 34}, 2560, 1440, true, 597, 336},
        {"same monitor in portrait", {597, 336, 60, 34}, 1440, 2560, true, 336, 597},
        {"12-bit image size", {1209, 680}, 3840, 2160, true, 1209, 680},
        {"projector with no sizes", {0, 0, 0, 0}, 1920, 1080, false, 0, 0},
        {"implausible aspect, basic size fits", {1600, 900, 38, 30}, 1280, 1024, true, 380, 300},
        {"implausible aspect, no basic size", {1600, 900}, 1280, 1024, false, 0, 0},
        {"basic size only, turned to portrait", {0, 0, 52, 32}, 1200, 1920, true, 320, 520},
        {"too small", {40, 30}, 640, 480, false, 0, 0},
        {"no pixel size", {597, 336}, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> e = makeEdid(c.edid);
        // Filled beforehand so that a refused block can be seen to leave the old values.
        MonitorPhysicalSize out{1.0f, 2.0f, L"old"};
        EXPECT_EQ(parseEdid(e.data(), e.size(), c.widthPx, c.heightPx, out), c.ok) << c.name;
        if (c.ok) {
            EXPECT_FLOAT_EQ(out.widthMm, c.w) << c.name;
            EXPECT_FLOAT_EQ(out.heightMm, c.h) << c.name;
        } else {
            EXPECT_FLOAT_EQ(out.widthMm, 1.0f) << c.name;
            EXPECT_EQ(out.monitorName, L"old") << c.name;
        }
    }
}

TEST(Edid, MonitorNames) {
    struct Case {
        std::vector<std::string> names;
        const wchar_t* expected;
    };
    // A line feed or a zero ends the name, and trailing spaces go. "LONGMONITORNA" fills all 13
    // places, so the text of the next descriptor is joined to it.
    const Case cases[] = {
        {{"DELL U2720Q\n  "}, L"DELL U2720Q"},
        {{"Studio   "}, L"Studio"},
        {{std::string("AB\0CD", 5)}, L"AB"},
        {{"LONGMONITORNA", "ME\n"}, L"LONGMONITORNAME"},
        {{}, L""},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> e = makeEdid({597, 336, 0, 0, c.names});
        MonitorPhysicalSize out;
        ASSERT_TRUE(parseEdid(e.data(), e.size(), 2560, 1440, out));
        EXPECT_EQ(out.monitorName, c.expected);
    }
}

TEST(Edid, MalformedBlocksAreRefused) {
    std::vector<uint8_t> e = makeEdid({597, 336});
    MonitorPhysicalSize out;
    EXPECT_FALSE(parseEdid(nullptr, 128, 2560, 1440, out));
    EXPECT_FALSE(parseEdid(e.data(), 127, 2560, 1440, out));
    std::vector<uint8_t> extended = e;
    // Bytes after the first 128 may hold anything without spoiling the base block.
    extended.resize(256, 0xAB);
    EXPECT_TRUE(parseEdid(extended.data(), extended.size(), 2560, 1440, out));
    // Damages the last byte of the fixed header, which must match in full.
    e[7] = 0x01;
    EXPECT_FALSE(parseEdid(e.data(), e.size(), 2560, 1440, out));
}

TEST(Edid, PlausibleSizes) {
    struct Case {
        float w, h;
        int px, py;
        bool ok;
    };
    // Both sides must lie within 50 to 5000 mm, limits included. On square pixels a ratio of 1.14
    // passes and 1.16 does not, and a side too tall is refused like one too wide. A pixel count of
    // zero or less is refused.
    const Case cases[] = {
        {50, 50, 100, 100, true},      {49.9f, 50, 100, 100, false}, {5000, 5000, 100, 100, true},
        {5001, 5000, 100, 100, false}, {114, 100, 100, 100, true},   {116, 100, 100, 100, false},
        {100, 118, 100, 100, false},   {100, 100, 0, 100, false},    {100, 100, 100, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPlausibleSize(c.w, c.h, c.px, c.py), c.ok) << c.w << " x " << c.h;
    }
}

TEST(Edid, LookupWithoutADeviceFails) {
    MonitorPhysicalSize out{1.0f, 2.0f, L"kept"};
    EXPECT_FALSE(monitorPhysicalSize(nullptr, 1920, 1080, out));
    EXPECT_FALSE(monitorPhysicalSize(L"\\\\.\\NO-SUCH-DISPLAY", 1920, 1080, out));
    EXPECT_EQ(out.monitorName, L"kept");
}

} // namespace
} // namespace vl
