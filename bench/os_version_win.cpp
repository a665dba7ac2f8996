#include "bench/hardware_info.h"

#include <windows.h>

namespace vl {
namespace {

// RTL_OSVERSIONINFOW as ntdll fills it; RtlGetVersion is not in the import
// libraries and, unlike GetVersionEx, is not capped by the manifest.
struct OsVersionInfo {
    ULONG size;
    ULONG major;
    ULONG minor;
    ULONG build;
    ULONG platform;
    WCHAR servicePack[128];
};
using RtlGetVersionFunction = LONG(WINAPI*)(OsVersionInfo*);

} // namespace

OsVersion systemVersion() {
    OsVersion version;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) {
        return version;
    }
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (rtlGetVersion == nullptr) {
        return version;
    }
    OsVersionInfo info{};
    info.size = sizeof(info);
    if (rtlGetVersion(&info) == 0) {
        version.major = info.major;
        version.minor = info.minor;
        version.build = info.build;
    }
    return version;
}

} // namespace vl
