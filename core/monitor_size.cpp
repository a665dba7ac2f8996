/*
 * Turns the 128-byte base block of an EDID into a size in millimetres and a name, with the current
 * pixel mode deciding which size to believe. parseEdid checks the header, then offers two
 * candidates in turn to acceptCandidate: the detailed timing's size first, the coarser centimetre
 * size second. isPlausibleSize judges both, and the output is written only after one has passed.
 */
#include "core/monitor_size.h"

#include <cmath>
#include <utility>

namespace vl {
namespace {

constexpr size_t kBaseBlockSize = 128;
constexpr size_t kDescriptorOffsets[] = {54, 72, 90, 108};
constexpr uint8_t kHeader[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

bool isNameDescriptor(const uint8_t* d) {
    return d[0] == 0 && d[1] == 0 && d[3] == 0xFC;
}

// The text of every name descriptor, each up to its line feed or zero byte.
std::wstring monitorName(const uint8_t* edid) {
    std::wstring name;
    for (size_t offset : kDescriptorOffsets) {
        const uint8_t* d = edid + offset;
        if (!isNameDescriptor(d)) {
            continue;
        }
        // The text takes bytes 5 to 17, so 13 characters at most; a second name descriptor is
        // appended with nothing in between.
        for (size_t i = 5; i < 18 && d[i] != '\n' && d[i] != 0; ++i) {
            name += static_cast<wchar_t>(d[i]);
        }
    }
    while (!name.empty() && name.back() == L' ') {
        name.pop_back();
    }
    return name;
}

// Accepts {w, h} turned to the mode's orientation when the size is plausible.
bool acceptCandidate(float w, float h, int widthPx, int heightPx, float& outW, float& outH) {
    const bool landscape = heightPx < widthPx;
    // A portrait monitor may still report its landscape size, so 600 x 340 with a 1080 x 1920 mode
    // becomes 340 x 600.
    if ((w > h) != landscape && w != h) {
        std::swap(w, h);
    }
    if (!isPlausibleSize(w, h, widthPx, heightPx)) {
        return false;
    }
    outW = w;
    outH = h;
    return true;
}

} // namespace

bool isPlausibleSize(float widthMm, float heightMm, int widthPx, int heightPx) {
    if (widthMm < 50.0f || heightMm < 50.0f || widthMm > 5000.0f || heightMm > 5000.0f) {
        return false;
    }
    if (widthPx <= 0 || heightPx <= 0) {
        return false;
    }
    // 600 x 340 mm at 1920 x 1080 gives 1.765 * 0.5625 = 0.993, well within the limit.
    const double aspect =
        (static_cast<double>(widthMm) / heightMm) * (static_cast<double>(heightPx) / widthPx);
    return std::fabs(aspect - 1.0) <= 0.15;
}

bool parseEdid(const uint8_t* bytes, size_t length, int widthPx, int heightPx, MonitorPhysicalSize& out) {
    if (bytes == nullptr || length < kBaseBlockSize) {
        return false;
    }
    for (size_t i = 0; i < sizeof kHeader; ++i) {
        if (bytes[i] != kHeader[i]) {
            return false;
        }
    }
    float w = 0.0f;
    float h = 0.0f;
    bool accepted = false;
    const bool detailedTiming = bytes[54] != 0 || bytes[55] != 0;
    if (detailedTiming) {
        // Byte 68 holds the top four bits of both sizes: 0x58 in byte 66 and 0x21 in byte 68 give
        // 0x258, a width of 600 mm.
        const float imageW = static_cast<float>(bytes[66] | ((bytes[68] & 0xF0) << 4));
        const float imageH = static_cast<float>(bytes[67] | ((bytes[68] & 0x0F) << 8));
        accepted = acceptCandidate(imageW, imageH, widthPx, heightPx, w, h);
    }
    if (!accepted) {
        accepted = acceptCandidate(bytes[21] * 10.0f, bytes[22] * 10.0f, widthPx, heightPx, w, h);
    }
    if (!accepted) {
        return false;
    }
    out.widthMm = w;
    out.heightMm = h;
    out.monitorName = monitorName(bytes);
    return true;
}

} // namespace vl
