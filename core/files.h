#pragma once
// Whole-file reads and atomic replacement. Paths are wide strings; contents
// are byte strings. Thread-safe; failures are reported only by the result.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vl {

// Writes `bytes` to a temporary file beside `path` (unique to this process and
// call), flushes it to disk, then moves it over `path`. A reader, or a crash at
// any moment, sees either the whole old file or the whole new one. On failure
// the old file is untouched and no temporary file is left behind; temporary
// files that crashed writers of `path` left are removed first.
bool writeFileAtomic(const std::wstring& path, std::string_view bytes);

// Result of creating a file that must not exist yet.
enum class ExclusiveWrite : int { Failed = -1, Exists = 0, Written = 1 };

// Creates `path` holding `bytes` only when no file of that name exists: the
// bytes go to a temporary file first and are moved into place without
// replacing, so a concurrent writer of the same name is detected, never
// overwritten. On failure no temporary file is left behind.
ExclusiveWrite writeFileExclusive(const std::wstring& path, std::string_view bytes);

// Renames `from` to `to` unless `to` exists (platform half of writeFileExclusive).
enum class MoveResult { Moved, TargetExists, Failed };
MoveResult moveFileNoReplace(const std::wstring& from, const std::wstring& to);

// Renames `from` over `to`, replacing it, and makes the rename durable
// (platform half of writeFileAtomic).
bool replaceFile(const std::wstring& from, const std::wstring& to);

// Creates `path` only when no entry has that name, writes `bytes` and flushes
// them to disk (platform half). A failed write removes the file again.
enum class NewFile { Written, NameTaken, Failed };
NewFile writeNewFile(const std::wstring& path, std::string_view bytes);

// True when `path` names an existing file or folder (platform half).
bool pathExists(const std::wstring& path);

// Deletes a file; false when it could not be deleted (platform half).
bool deleteFile(const std::wstring& path);

// Reads a whole file; a leading UTF-8 byte-order mark is removed. On failure
// (missing file or a read error) returns false and leaves `bytes` unchanged.
bool readFile(const std::wstring& path, std::string& bytes);

// Size of an existing file; false when it cannot be queried.
bool fileSize(const std::wstring& path, uint64_t& size);

// The portable part of readFile: drops EF BB BF from a text longer than 2 bytes.
void stripUtf8Bom(std::string& bytes);

// Opens a file for binary reading; null on failure (platform half). Other
// processes may read, write, replace or delete the file meanwhile; a file
// another process holds without sharing is waited for briefly.
std::FILE* openForReading(const std::wstring& path);

// Opens a file for appending that other processes may read and append to at
// the same time; every write goes to the end. `restart` empties it first.
// Unbuffered, so each write call reaches the file whole. Null on failure
// (platform half).
std::FILE* openSharedForAppending(const std::wstring& path, bool restart);

// A new temporary name for one write of `path`: "<path>.<process id>-<serial>.tmp"
// in hexadecimal, the serial counting the calls of this process.
std::wstring temporaryPathFor(const std::wstring& path);

// Removes the temporary files of earlier writes of `path` that no live writer
// holds: those whose writing process has ended, and any older than a minute.
void removeStaleTemporaryFiles(const std::wstring& path);

} // namespace vl
