// The leak checker runs after the Vulkan loader has unloaded the driver, and
// memory the driver keeps for the life of the process would then read as
// leaked. Keeping the software driver mapped keeps that memory reachable.

#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool kDriverKept = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NODELETE) != nullptr;

} // namespace
