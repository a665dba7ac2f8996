/*
 * Composes the dialog's message texts from fixed wording and the caller's values. The functions
 * keep no state and show nothing themselves; the caller picks the icon and buttons and passes the
 * text to the message box. Wording that describes behaviour, such as when defaults are saved, has
 * to change together with the commands it describes.
 */
#include "ui/settings/dialog_messages.h"

namespace vl {

// Meant for a count above 0; applySettings skips the message when nothing was adjusted.
std::wstring clampedValuesText(int32_t count) {
    const std::wstring first =
        count == 1
            ? std::wstring(
                  L"1 value was outside its allowed range and was adjusted to the nearest allowed value.")
            : std::to_wstring(count) +
                  L" values were outside their allowed range and were adjusted to the nearest allowed value.";
    return first + L"\r\n\r\nThe adjusted settings have been saved.";
}

std::wstring saveFailedText(const std::wstring& keyPath) {
    // The root key is added here, so `keyPath` must come without it.
    return L"The settings could not be saved to the registry (HKEY_CURRENT_USER\\" + keyPath + L").";
}

std::wstring restoreDefaultsQuestion() {
    // Matches restoreDefaultSettings, which changes the dialog's values but does not write them.
    return L"Restore every setting, including all firework types, to its default value?\r\n\r\n"
           L"The defaults are saved when you click OK or Apply.";
}

std::wstring applyFirstQuestion() {
    // Asked with Yes, No and Cancel, so the wording has to make sense for No as well: launch
    // without applying.
    return L"Apply your changes first, so the show uses them?";
}

std::wstring launchFailedText(const std::wstring& errorText) {
    return L"Could not start Velarion: " + errorText;
}

std::wstring exportDoneText(const std::wstring& path) {
    return L"Settings exported to:\r\n" + path;
}

std::wstring writeFailedText(const std::wstring& path, const std::wstring& errorText) {
    return L"Could not write " + path + L":\r\n" + errorText;
}

std::wstring openFailedText(const std::wstring& path, const std::wstring& errorText) {
    return L"Could not open " + path + L":\r\n" + errorText;
}

std::wstring readFailedText(const std::wstring& path) {
    return L"Could not read " + path + L".";
}

std::wstring fileTooLargeText() {
    return L"That file is too large to be an Velarion settings file.";
}

std::wstring noSettingsInFileText() {
    return L"That file does not contain any settings.";
}

std::wstring importReportText(const std::wstring& path, int32_t problemCount) {
    std::wstring text = L"Settings imported from:\r\n" + path + L"\r\n\r\n";
    // Three forms: 0 reports that every value was in range, 1 gives "1 value was ... and was
    // adjusted", and 3 gives "3 values were ... and were adjusted".
    if (problemCount == 0) {
        text += L"Every value was within its allowed range.\r\n\r\n";
    } else {
        text += problemCount == 1 ? std::wstring(L"1 value was")
                                  : std::to_wstring(problemCount) + L" values were";
        text += L" unreadable or outside the allowed range and ";
        text += problemCount == 1 ? L"was" : L"were";
        text += L" adjusted to an allowed value.\r\n\r\n";
    }
    return text + L"Settings missing from the file are set to their defaults. Click OK or Apply to keep the "
                  L"imported settings.";
}

std::wstring locationFailedText(const std::wstring& reason) {
    // `reason` continues the sentence after the colon, so it should be a phrase such as "the
    // position was not a number".
    return L"Windows did not provide a location: " + reason +
           L"\r\n\r\nTo allow it: Settings > Privacy & security > Location > turn on \"Location services\" "
           L"and "
           L"\"Let desktop apps access your location\". Or type your latitude and longitude.";
}

} // namespace vl
