#include "core/files.h"

#include "core/folder_entries.h"
#include "core/folders.h"
#include "core/os.h"
#include "core/text.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <vector>

namespace vl {
namespace {

// A temporary file of a live writer is younger than this; older ones are
// leftovers even when their process id has been given to another process.
constexpr double kStaleTemporarySeconds = 60.0;
// Names taken by leftovers are skipped; this many taken in a row is a failure.
constexpr int kTemporaryNameAttempts = 64;
constexpr std::wstring_view kTemporarySuffix = L".tmp";

bool isHexDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
}

uint32_t hexValue(std::wstring_view digits) {
    uint32_t value = 0;
    for (const wchar_t c : digits) {
        value = value * 16 + static_cast<uint32_t>(c <= L'9' ? c - L'0' : c - L'a' + 10);
    }
    return value;
}

// The writer's process id when `entry` is "<target>.<pid>-<serial>.tmp" as
// temporaryPathFor names them; nothing for any other name.
std::optional<uint32_t> temporaryFileOwner(std::wstring_view entry, std::wstring_view target) {
    if (entry.size() <= target.size() + 1 + kTemporarySuffix.size() ||
        entry.substr(0, target.size()) != target || entry[target.size()] != L'.' ||
        entry.substr(entry.size() - kTemporarySuffix.size()) != kTemporarySuffix) {
        return std::nullopt;
    }
    const std::wstring_view middle =
        entry.substr(target.size() + 1, entry.size() - target.size() - 1 - kTemporarySuffix.size());
    const size_t dash = middle.find(L'-');
    if (dash == std::wstring_view::npos || dash == 0 || dash > 8 || middle.size() - dash - 1 == 0 ||
        middle.size() - dash - 1 > 8) {
        return std::nullopt;
    }
    for (size_t i = 0; i < middle.size(); ++i) {
        if (i != dash && !isHexDigit(middle[i])) {
            return std::nullopt;
        }
    }
    return hexValue(middle.substr(0, dash));
}

// Splits a path at its last separator ('/' also counts on Windows).
void splitPath(const std::wstring& path, std::wstring& folder, std::wstring& name) {
    const size_t cut = path.find_last_of(pathSeparator() == L'\\' ? L"\\/" : L"/");
    if (cut == std::wstring::npos) {
        folder = L".";
        name = path;
        return;
    }
    folder = cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
    name = path.substr(cut + 1);
}

// The bytes in a new temporary file beside `path`, whose name is returned;
// nothing when it could not be written (and then no such file is left).
std::optional<std::wstring> writeTemporaryFile(const std::wstring& path, std::string_view bytes) {
    removeStaleTemporaryFiles(path);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::wstring temporary = temporaryPathFor(path);
        switch (writeNewFile(temporary, bytes)) {
        case NewFile::Written:
            return temporary;
        case NewFile::NameTaken:
            continue;
        case NewFile::Failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

void stripUtf8Bom(std::string& bytes) {
    if (bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.erase(0, 3);
    }
}

// Process id and a per-process counter keep two writers of the same target
// (two processes, or two threads) off each other's temporary file.
std::wstring temporaryPathFor(const std::wstring& path) {
    static std::atomic<unsigned> counter{0};
    const unsigned serial = counter.fetch_add(1, std::memory_order_relaxed);
    return path + formatWide(L".%x-%x.tmp", static_cast<unsigned>(currentProcessId()), serial);
}

void removeStaleTemporaryFiles(const std::wstring& path) {
    std::wstring folder, target;
    splitPath(path, folder, target);
    std::vector<FolderEntry> entries;
    if (target.empty() || listFolderEntries(folder, entries) != ListingStatus::Listed) {
        return;
    }
    for (const FolderEntry& entry : entries) {
        const std::optional<uint32_t> owner = temporaryFileOwner(entry.name, target);
        if (!entry.isFolder && owner &&
            (!processIsRunning(*owner) || entry.secondsSinceWritten > kStaleTemporarySeconds)) {
            // A file a live writer still holds open refuses deletion on Windows.
            deleteFile(appendPath(folder, entry.name));
        }
    }
}

bool writeFileAtomic(const std::wstring& path, std::string_view bytes) {
    const std::optional<std::wstring> temporary = writeTemporaryFile(path, bytes);
    if (!temporary) {
        return false;
    }
    if (!replaceFile(*temporary, path)) {
        deleteFile(*temporary);
        return false;
    }
    return true;
}

bool readFile(const std::wstring& path, std::string& bytes) {
    FILE* file = openForReading(path);
    if (file == nullptr) {
        return false;
    }
    std::string content;
    char chunk[0x4000];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.append(chunk, got);
    }
    // A read error must not pass for a shorter file.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return false;
    }
    stripUtf8Bom(content);
    bytes = std::move(content);
    return true;
}

// Every failure after the temporary file exists removes it again.
ExclusiveWrite writeFileExclusive(const std::wstring& path, std::string_view bytes) {
    if (pathExists(path)) {
        return ExclusiveWrite::Exists;
    }
    const std::optional<std::wstring> temporary = writeTemporaryFile(path, bytes);
    if (!temporary) {
        return ExclusiveWrite::Failed;
    }
    switch (moveFileNoReplace(*temporary, path)) {
    case MoveResult::Moved:
        return ExclusiveWrite::Written;
    case MoveResult::TargetExists:
        deleteFile(*temporary);
        return ExclusiveWrite::Exists;
    case MoveResult::Failed:
        break;
    }
    deleteFile(*temporary);
    return ExclusiveWrite::Failed;
}

} // namespace vl
