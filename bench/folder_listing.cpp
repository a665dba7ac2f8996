#include "bench/folder_listing.h"

#include <string_view>

namespace vl {

// ASCII letters only, so the test does not depend on the process locale.
bool hasJsonExtension(const std::wstring& name) {
    static constexpr std::wstring_view kExtension = L".json";
    if (name.size() < kExtension.size()) {
        return false;
    }
    const size_t start = name.size() - kExtension.size();
    for (size_t i = 0; i < kExtension.size(); ++i) {
        wchar_t c = name[start + i];
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        if (c != kExtension[i]) {
            return false;
        }
    }
    return true;
}

} // namespace vl
