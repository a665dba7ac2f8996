/*
 * Quotes the program path so that blanks in it survive parsing.
 */
#include "ui/settings/launch_command.h"

namespace vl {

std::wstring selfCommandLine(const std::wstring& programPath, const std::wstring& argument) {
    return L"\"" + programPath + L"\" " + argument;
}

} // namespace vl
