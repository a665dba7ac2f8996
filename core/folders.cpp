/*
 * Builds the program's folder paths from a configured value or a platform base and creates them
 * before returning. The data folder is the root: benchmarks live below it, and pictures fall back
 * to it. Results of ensureDirectory are not looked at here, so a returned path is no proof that
 * the folder exists.
 */
#include "core/folders.h"

#include "core/os.h"

namespace vl {

std::wstring appendPath(const std::wstring& folder, const std::wstring& name) {
    return folder + pathSeparator() + name;
}

std::wstring dataFolder() {
    const std::optional<std::wstring> configured = environmentVariable(L"VL_DATA_DIR");
    // A variable that is set but empty counts as not set.
    if (configured && !configured->empty()) {
        ensureDirectory(*configured);
        return *configured;
    }
    std::wstring base = localAppDataBase();
    if (base.empty()) {
        base = temporaryBase();
    }
    const std::wstring folder = appendPath(base, L"Velarion");
    ensureDirectory(folder);
    return folder;
}

std::wstring benchmarksFolder() {
    const std::wstring folder = appendPath(dataFolder(), L"benchmarks");
    ensureDirectory(folder);
    return folder;
}

// Without a pictures folder the data folder itself takes the pictures; it
// already is the program's own folder.
std::wstring picturesFolder() {
    const std::wstring base = picturesBase();
    if (base.empty()) {
        return dataFolder();
    }
    const std::wstring folder = appendPath(base, L"Velarion");
    ensureDirectory(folder);
    return folder;
}

} // namespace vl
