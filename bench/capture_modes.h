#pragma once
// The capture modes: pictures of a show rendered off screen at fixed steps of
// 1/60 s, one picture of a scenario (/capture) or a set of them
// (/captureset, with the showreel and the gallery). Main thread.

#include "settings/settings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vl {

class Engine;
struct LaunchOptions;

// Renders `scenario` until its moment (`time` s, counted from the first burst
// with `waitForBurst`), saves that frame as a PNG file at `path` and prints
// what the sky and the GPU did. False with `errorText` filled on failure.
bool captureScenario(const Settings& settings, int32_t scenario, uint32_t seed, int32_t width, int32_t height,
                     double time, bool waitForBurst, bool forceWarp, const std::wstring& path,
                     std::wstring* errorText, bool hdr, float physicalWidth, double skyTime);

// An engine for a set of pictures: one off-screen view of `width` x
// `height`, the process worker pool, no HDR, the manual field of view.
// Empty, with `error` filled, when it cannot start.
std::unique_ptr<Engine> createCaptureEngine(const Settings& settings, int32_t width, int32_t height,
                                            uint32_t seed, bool forceWarp, std::wstring& error);

// One picture of a scenario on an existing engine, on a fresh show with
// `settings` (the engine keeps them): as captureScenario.
bool captureOnEngine(Engine& engine, const Settings& settings, int32_t scenario, uint32_t seed, double time,
                     bool waitForBurst, const std::wstring& path, std::wstring& error);

// One gallery picture on an existing engine: a fresh show of `settings`
// with only `type` enabled and seed + type, one shell of it launched at
// once, saved the type's gallery delay after its burst (or after a ground
// effect starts). False, with `error` filled, when no picture was written.
bool captureGalleryPicture(Engine& engine, const Settings& settings, int32_t type, uint32_t seed,
                           const std::wstring& path, std::wstring& error);

// Both return the process exit code: 0, or 2 when anything failed.
int runCapture(const LaunchOptions& options);
int runCaptureSet(const LaunchOptions& options);

} // namespace vl
