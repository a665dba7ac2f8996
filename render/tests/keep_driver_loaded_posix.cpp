// The leak checker runs after the Vulkan loader has unloaded the driver and
// the validation layer, and memory they keep for the life of the process
// would then read as leaked from an unknown place. Keeping both mapped keeps
// that memory reachable or at least named, so that the suppressions for
// them apply.

#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool kDriverKept = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NODELETE) != nullptr;
[[maybe_unused]] const bool kLayerKept =
    dlopen("libVkLayer_khronos_validation.so", RTLD_NOW | RTLD_NODELETE) != nullptr;

} // namespace
