/*
 * Builds the adapter list, in which entry 0 is the empty name, finds or adds the entry for a given
 * adapter, and supplies the text shown for an entry.
 */
#include "ui/settings/adapter_names.h"

#include <algorithm>

namespace vl {

std::vector<std::wstring> adapterChoiceNames(const std::vector<std::wstring>& adapterNames) {
    // Starting with the empty name also filters empty input names: {"", "A", "A"} gives {"", "A"}.
    std::vector<std::wstring> names{std::wstring()};
    for (const std::wstring& name : adapterNames) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

size_t adapterChoiceIndex(std::vector<std::wstring>& names, const std::wstring& adapter, bool& appended) {
    appended = false;
    const auto found = std::find(names.begin(), names.end(), adapter);
    if (found != names.end()) {
        return static_cast<size_t>(found - names.begin());
    }
    // Added at the end, so indexes already handed out stay valid.
    names.push_back(adapter);
    appended = true;
    return names.size() - 1;
}

std::wstring adapterChoiceText(const std::wstring& name, bool missing) {
    if (name.empty()) {
        return kAutomaticAdapterText;
    }
    return missing ? name + kMissingAdapterSuffix : name;
}

} // namespace vl
