#pragma once
// The computer's position from the Windows location service.

#include <string>

namespace vl {

// Asks Windows for the position on a thread of its own and waits at most
// 15 seconds: true with both coordinates (degrees, north and east positive),
// else false with the reason in `error`. A late answer is discarded. Call
// from any thread; the calling thread blocks.
bool detectComputerLocation(double& latitude, double& longitude, std::wstring& error);

} // namespace vl
