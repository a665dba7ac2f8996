#pragma once
// The graphics card whose new-card notice the user dismissed, kept in the
// data folder's "benchmarks-notice.json", so that the notice stays away for
// that card in every later window. Main thread of the benchmarks window.
#include <string>

namespace vl {

// The data folder's "benchmarks-notice.json".
std::wstring defaultNoticeMemoryPath();

// The remembered GPU key; empty when none is, and when the file is missing
// or cannot be read.
std::string dismissedNoticeGpuKey(const std::wstring& path = defaultNoticeMemoryPath());

// Replaces the file atomically; false when it could not be written.
bool rememberDismissedNotice(const std::string& gpuKey, const std::wstring& path = defaultNoticeMemoryPath());

} // namespace vl
