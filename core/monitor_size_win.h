#pragma once
// The Windows half of the monitor sizes: reading the EDID from the registry.

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

namespace vl {

// The whole REG_BINARY value `name` of `root`\`key`, however large; false
// when it is missing or of another type.
bool readRegistryBinary(HKEY root, const std::wstring& key, const wchar_t* name, std::vector<uint8_t>& bytes);

} // namespace vl
