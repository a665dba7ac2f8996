#pragma once
// Reads the pictures the dialog writes back, for checks of what they show.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace vl::test {

// A PNG file's pixels as 0x00RRGGBB, top row first; false when it cannot be decoded.
bool readPngPixels(const std::wstring& path, std::vector<uint32_t>& pixels, UINT& width);

} // namespace vl::test
