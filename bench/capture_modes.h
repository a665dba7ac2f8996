#pragma once
// The capture modes: pictures of a show rendered off screen at fixed steps of
// 1/60 s, one picture of a scenario (/capture) or a set of them
// (/captureset, with the showreel and the gallery). Main thread.

#include "settings/settings.h"

#include <cstdint>
#include <string>

namespace vl {

struct LaunchOptions;

// Renders `scenario` until its moment (`time` s, counted from the first burst
// with `waitForBurst`), saves that frame as a PNG file at `path` and prints
// what the sky and the GPU did. False with `errorText` filled on failure.
bool captureScenario(const Settings& settings, int32_t scenario, uint32_t seed, int32_t width, int32_t height,
                     double time, bool waitForBurst, bool forceWarp, const std::wstring& path,
                     std::wstring* errorText, bool hdr, float physicalWidth, double skyTime);

// Both return the process exit code: 0, or 2 when anything failed.
int runCapture(const LaunchOptions& options);
int runCaptureSet(const LaunchOptions& options);

} // namespace vl
