#include "bench/folder_listing.h"

#include <cwctype>

namespace vl {

bool hasJsonExtension(const std::wstring& name) {
    static constexpr wchar_t kExtension[] = L".json";
    constexpr size_t length = 5;
    if (name.size() < length) {
        return false;
    }
    const size_t start = name.size() - length;
    for (size_t i = 0; i < length; ++i) {
        if (std::towlower(static_cast<wint_t>(name[start + i])) != static_cast<wint_t>(kExtension[i])) {
            return false;
        }
    }
    return true;
}

} // namespace vl
