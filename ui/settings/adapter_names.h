#pragma once
// The entries of the dialog's adapter list: "automatic" first, then each
// adapter name once, and a stored name that is no longer present. Portable.

#include <cstddef>
#include <string>
#include <vector>

namespace vl {

constexpr const wchar_t* kAutomaticAdapterText = L"Automatic (fastest GPU)";
constexpr const wchar_t* kMissingAdapterSuffix = L" (not found)";

// An empty entry (automatic), then the names in order, each only once.
std::vector<std::wstring> adapterChoiceNames(const std::vector<std::wstring>& adapterNames);

// The index of `adapter` in `names` (the empty name is entry 0); a name not
// in the list is appended first, and `appended` says so.
size_t adapterChoiceIndex(std::vector<std::wstring>& names, const std::wstring& adapter, bool& appended);

// What the list shows for one entry.
std::wstring adapterChoiceText(const std::wstring& name, bool missing);

} // namespace vl
