// PNG for the native build: RGBA rows in stored (uncompressed) deflate
// blocks, which every PNG reader accepts.

#include "engine/png_file.h"

#include "core/files.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace vl {
namespace {

// A stored deflate block holds its length in 16 bits.
constexpr uint32_t kStoredBlockMax = 65535;

// Returns the running value without the final inversion, so a result can be passed back in as
// `crc` to continue; putChunk does the inversion.
uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The length counts the data alone, while the checksum covers type and data. `typeAt` is therefore
// taken after the length has been written.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32Of(out.data() + typeAt, data.size() + 4) ^ 0xFFFFFFFFu);
}

// Wraps the bytes in a zlib stream: two header bytes, the stored blocks, then the Adler-32 sum of
// the uncompressed data.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still gets the final block a stream needs.
    // 100000 bytes become blocks of 65535 and 34465, with only the second marked last.
    do {
        const uint32_t length = static_cast<uint32_t>(std::min<size_t>(raw.size() - at, kStoredBlockMax));
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        // The length is followed by its complement, both low byte first, unlike the big-endian
        // checksum at the end.
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : raw) {
        // Reducing at each byte keeps both sums below 65521, so they fit the two 16-bit halves and
        // cannot overflow.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

bool writePngFile(const std::wstring& path, const uint8_t* pixels, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) {
        return false;
    }
    std::vector<uint8_t> raw;
    // Each row takes one filter byte more than its pixels: 320 x 180 needs 1281 x 180 = 230580
    // bytes. The cast keeps the product out of 32-bit arithmetic.
    raw.reserve((static_cast<size_t>(width) * 4 + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        const uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            // PNG wants R, G, B, A, so the first and third bytes of the source pixel change
            // places.
            raw.insert(raw.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    std::vector<uint8_t> header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", {});
    return writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

} // namespace vl
