/*
 * Passes text to the C streams unformatted, so percent signs print as they are and an embedded
 * null character ends the output.
 */
#include "bench/run_console.h"

#include "core/text.h"

#include <cstdio>

namespace vl {

void printOutput(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void printErrorText(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void printErrorLine(const std::wstring& message) {
    printErrorText(toNarrow(message) + "\n");
}

} // namespace vl
