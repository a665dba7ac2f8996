#include "core/files.h"

#include "core/os.h"
#include "core/text.h"

#include <atomic>
#include <cstdio>

namespace vl {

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
    const std::wstring temporary = temporaryPathFor(path);
    FILE* file = openForWriting(temporary, false);
    if (file == nullptr) {
        return ExclusiveWrite::Failed;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        deleteFile(temporary);
        return ExclusiveWrite::Failed;
    }
    switch (moveFileNoReplace(temporary, path)) {
    case MoveResult::Moved:
        return ExclusiveWrite::Written;
    case MoveResult::TargetExists:
        deleteFile(temporary);
        return ExclusiveWrite::Exists;
    case MoveResult::Failed:
        break;
    }
    deleteFile(temporary);
    return ExclusiveWrite::Failed;
}

} // namespace vl
