#include "core/log.h"

#include "core/files.h"
#include "core/folders.h"
#include "core/text.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace vl {
namespace {

struct LogFile {
    std::mutex mutex;
    std::FILE* stream = nullptr;
};

LogFile& logFile() {
    static LogFile file;
    return file;
}

// The file is UTF-8; a new or emptied file starts with the byte-order mark,
// as a stream opened with a UTF-8 encoding would write it.
void writeBomIfEmpty(std::FILE* stream) {
    std::fseek(stream, 0, SEEK_END);
    if (std::ftell(stream) == 0) {
        std::fputs("\xEF\xBB\xBF", stream);
    }
}

} // namespace

std::wstring formatLogLine(const LocalClock& clock, unsigned long threadId, std::wstring message) {
    if (message.size() > kLogMessageMaxChars) {
        message.resize(kLogMessageMaxChars);
    }
    return formatWide(L"%02u:%02u:%02u.%03u [%5lu] %ls\n", clock.hour, clock.minute, clock.second,
                      clock.millisecond, threadId, message.c_str());
}

bool logFileShouldRestart(uint64_t size) {
    return size > kLogRestartSize;
}

std::wstring logFilePath() {
    return appendPath(dataFolder(), L"log.txt");
}

void logMessage(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring message = formatWideV(format, args);
    va_end(args);
    const std::wstring line = formatLogLine(localClockNow(), currentThreadId(), std::move(message));
    debugOutput(line);
    const std::string bytes = toNarrow(line);
    LogFile& file = logFile();
    std::lock_guard lock(file.mutex);
    if (file.stream != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file.stream);
        std::fflush(file.stream);
    }
}

void openLogFile(const std::wstring& path) {
    LogFile& file = logFile();
    std::lock_guard lock(file.mutex);
    if (file.stream != nullptr) {
        return;
    }
    uint64_t size = 0;
    const bool restart = fileSize(path, size) && logFileShouldRestart(size);
    // Shared, so that a second process with logging on (a child run of the
    // settings dialog or the benchmarks window) appends to the same file.
    file.stream = openSharedForAppending(path, restart);
    if (file.stream != nullptr) {
        writeBomIfEmpty(file.stream);
    }
}

bool logFileIsOpen() {
    LogFile& file = logFile();
    std::lock_guard lock(file.mutex);
    return file.stream != nullptr;
}

void closeLogFile() {
    LogFile& file = logFile();
    std::lock_guard lock(file.mutex);
    if (file.stream != nullptr) {
        std::fclose(file.stream);
        file.stream = nullptr;
    }
}

} // namespace vl
