#pragma once
// Every text the settings dialog shows in a message box, in one place.
// Portable; pure functions.

#include <cstdint>
#include <string>

namespace vl {

constexpr const wchar_t* kSettingsDialogTitle = L"Velarion Settings";

// Apply: how many values were brought into range before saving.
std::wstring clampedValuesText(int32_t count);
std::wstring saveFailedText(const std::wstring& keyPath);
std::wstring restoreDefaultsQuestion();
std::wstring applyFirstQuestion();
std::wstring launchFailedText(const std::wstring& errorText);

std::wstring exportDoneText(const std::wstring& path);
std::wstring writeFailedText(const std::wstring& path, const std::wstring& errorText);
std::wstring openFailedText(const std::wstring& path, const std::wstring& errorText);
std::wstring readFailedText(const std::wstring& path);
std::wstring fileTooLargeText();
std::wstring noSettingsInFileText();
// Import: the path, how many values needed correcting, and what happens next.
std::wstring importReportText(const std::wstring& path, int32_t problemCount);

std::wstring locationFailedText(const std::wstring& reason);

} // namespace vl
