#pragma once
// The program's folders. Each call computes the folder afresh and creates it
// when missing; the path is returned even when creating it failed, so the
// caller's later file operation reports the problem. Thread-safe.

#include <string>

namespace vl {

// VL_DATA_DIR when set and not empty (used unchanged), else the local
// application-data folder (the temporary folder when that is unavailable)
// followed by the separator and "Velarion".
std::wstring dataFolder();
std::wstring benchmarksFolder();
// The user's pictures folder (else the data folder) + separator + "Velarion".
std::wstring picturesFolder();

// True when `path` is an existing directory or every missing level of it could
// be created; an existing file of that name gives false.
bool ensureDirectory(const std::wstring& path);

// The program's own file path, whole, without a terminator.
std::wstring modulePath();

// `folder` + separator + `name`.
std::wstring appendPath(const std::wstring& folder, const std::wstring& name);

// Platform halves of the folder choice: empty when the system has no such folder.
std::wstring localAppDataBase();
std::wstring picturesBase();
// Used when localAppDataBase() is empty; ends with a separator on Windows.
std::wstring temporaryBase();

// The Windows system folder, where the programs that come with Windows live;
// a program started from there by its full path cannot be replaced by a file
// of the same name in the program's or the current folder. Empty when it
// cannot be read, and natively.
std::wstring systemFolder();

} // namespace vl
