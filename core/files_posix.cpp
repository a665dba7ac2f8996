/*
 * Carries out file operations through POSIX calls, converting each wide path to a narrow one
 * first. A safe write takes two steps: writeNewFile creates a file under an unused name and
 * flushes its contents, then replaceFile or moveFileNoReplace gives it the final name and flushes
 * the parent folder. That order matters, because a name made durable before its contents could
 * point to incomplete data after a crash. Failures are reported through return values.
 */
#include "core/files.h"

#include "core/text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {
namespace {

// write may accept fewer bytes than asked: if it takes 4096 of 10000, the next call starts at byte
// 4096. An interrupted call is repeated, while a result of 0 counts as failure so the loop can't
// spin. Empty input succeeds without a write.
bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// The rename is durable only once the folder entry itself is flushed.
void syncParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

NewFile writeNewFile(const std::wstring& path, std::string_view bytes) {
    const std::string name = toNarrow(path);
    // O_EXCL makes the check and the creation one step, so of two writers choosing the same name
    // only one succeeds.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // NameTaken is kept apart from Failed so that the caller can try another name.
        return errno == EEXIST ? NewFile::NameTaken : NewFile::Failed;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Closed on its own line so that it also happens after a failed write. A close error counts as
    // a failed write, since some file systems report write errors only then.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(name.c_str());
        return NewFile::Failed;
    }
    return NewFile::Written;
}

bool replaceFile(const std::wstring& from, const std::wstring& to) {
    const std::string target = toNarrow(to);
    // rename swaps the target in one step, so a reader opening it finds either the old file or the
    // new one.
    if (::rename(toNarrow(from).c_str(), target.c_str()) != 0) {
        return false;
    }
    syncParentFolder(target);
    return true;
}

FILE* openForReading(const std::wstring& path) {
    return std::fopen(toNarrow(path).c_str(), "rb");
}

FILE* openSharedForAppending(const std::wstring& path, bool restart) {
    const int fd = ::open(toNarrow(path).c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | (restart ? O_TRUNC : 0), 0644);
    if (fd < 0) {
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
    // here.
    FILE* file = ::fdopen(fd, "ab");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    // Must come before any other operation on the stream.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

bool fileSize(const std::wstring& path, uint64_t& size) {
    struct stat info {};
    // size is left untouched on failure. stat follows a symbolic link, so the size is the
    // target's.
    if (::stat(toNarrow(path).c_str(), &info) != 0) {
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

// A hard link is created only when the name is free, which makes the move
// exclusive; the temporary name is removed afterwards.
MoveResult moveFileNoReplace(const std::wstring& from, const std::wstring& to) {
    const std::string source = toNarrow(from);
    const std::string target = toNarrow(to);
    if (::link(source.c_str(), target.c_str()) != 0) {
        return errno == EEXIST ? MoveResult::TargetExists : MoveResult::Failed;
    }
    ::unlink(source.c_str());
    // Between link and unlink both names refer to the same file, so a crash there leaves an extra
    // temporary name but no partial target.
    syncParentFolder(target);
    return MoveResult::Moved;
}

bool pathExists(const std::wstring& path) {
    struct stat info {};
    // lstat doesn't follow links, so a dangling symbolic link counts as existing, just as link
    // refuses such a name.
    return ::lstat(toNarrow(path).c_str(), &info) == 0;
}

bool deleteFile(const std::wstring& path) {
    return ::unlink(toNarrow(path).c_str()) == 0;
}

} // namespace vl
