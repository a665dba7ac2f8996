// New picture files beside existing ones: the picture is written under a
// temporary name and moved to the first free name without replacing.

#include "engine/png_file.h"

#include "core/files.h"
#include "core/text.h"

namespace vl {
namespace {

// Screenshots taken in one second share a name; this many is far beyond
// what a user makes by hand.
constexpr int kMaxNumberedNames = 9999;

} // namespace

std::wstring numberedPath(const std::wstring& path, int n) {
    if (n <= 1) {
        return path;
    }
    const size_t folderEnd = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    const bool hasExtension =
        dot != std::wstring::npos && (folderEnd == std::wstring::npos || dot > folderEnd + 1);
    const size_t stem = hasExtension ? dot : path.size();
    return path.substr(0, stem) + formatWide(L" (%d)", n) + path.substr(stem);
}

bool writeNewPngFile(const std::wstring& path, const uint8_t* pixels, uint32_t width, uint32_t height,
                     std::wstring* written) {
    const std::wstring temporary = temporaryPathFor(path);
    if (!writePngFile(temporary, pixels, width, height)) {
        deleteFile(temporary);
        return false;
    }
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const std::wstring candidate = numberedPath(path, n);
        const MoveResult moved = moveFileNoReplace(temporary, candidate);
        if (moved == MoveResult::Moved) {
            if (written != nullptr) {
                *written = candidate;
            }
            return true;
        }
        if (moved == MoveResult::Failed) {
            break;
        }
    }
    deleteFile(temporary);
    return false;
}

} // namespace vl
