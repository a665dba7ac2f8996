/*
 * Creates the Vulkan instance, with optional validation whose messages are logged and counted, and
 * hands it out by shared pointer. createGpuInstance loads the global functions, chooses layers and
 * extensions from what is offered, creates the instance, then loads the instance functions and
 * adds the messenger. An early return needs no cleanup of its own, because ~GpuInstance releases
 * whatever exists by then. sharedGpuInstance keeps one instance for the whole process, made
 * without validation on first use.
 */
#include "gpu/instance.h"

#include "core/log.h"
#include "core/text.h"
#include "gpu/result_text.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace vl {
namespace {

constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";

constexpr const char* kLoaderMessageId = "Loader Message";

// The loader's own notices (for example the layers that VK_INSTANCE_LAYERS
// adds) arrive through the same messenger; they say nothing about our use of
// Vulkan.
bool isLoaderNotice(VkDebugUtilsMessageTypeFlagsEXT type, const VkDebugUtilsMessengerCallbackDataEXT* data) {
    // The type is compared for equality, so a message that carries further type bits is not taken
    // for a notice. The message id may be null and must be checked before strcmp.
    return type == VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT && data->pMessageIdName != nullptr &&
           std::strcmp(data->pMessageIdName, kLoaderMessageId) == 0;
}

// Called by Vulkan on whichever thread made the triggering call, hence the atomic add. user is the
// GpuInstance that messengerInfo was given. Returning VK_FALSE lets the triggering Vulkan call go
// on as normal.
VKAPI_ATTR VkBool32 VKAPI_CALL countValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT,
                                                      VkDebugUtilsMessageTypeFlagsEXT type,
                                                      const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                      void* user) {
    const std::wstring text = toWide(data->pMessage != nullptr ? data->pMessage : "");
    if (isLoaderNotice(type, data)) {
        logMessage(L"gpu: loader: %ls", text.c_str());
        return VK_FALSE;
    }
    static_cast<GpuInstance*>(user)->validationMessages.fetch_add(1);
    logMessage(L"gpu: validation: %ls", text.c_str());
    return VK_FALSE;
}

bool hasLayer(const VulkanFunctions& fn, const char* name) {
    uint32_t count = 0;
    fn.vkEnumerateInstanceLayerProperties(&count, nullptr);
    std::vector<VkLayerProperties> layers(count);
    fn.vkEnumerateInstanceLayerProperties(&count, layers.data());
    for (const VkLayerProperties& layer : layers) {
        if (std::strcmp(layer.layerName, name) == 0) {
            return true;
        }
    }
    return false;
}

// The extensions of the loader and the drivers, or of one layer.
std::vector<std::string> instanceExtensions(const VulkanFunctions& fn, const char* layer = nullptr) {
    uint32_t count = 0;
    fn.vkEnumerateInstanceExtensionProperties(layer, &count, nullptr);
    std::vector<VkExtensionProperties> properties(count);
    fn.vkEnumerateInstanceExtensionProperties(layer, &count, properties.data());
    std::vector<std::string> names;
    for (const VkExtensionProperties& p : properties) {
        names.emplace_back(p.extensionName);
    }
    return names;
}

bool contains(const std::vector<std::string>& names, const char* name) {
    for (const std::string& n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Stores owner as a raw pointer, so the GpuInstance must outlive both the messenger and the
// instance; its destructor guarantees this by destroying them before its members go.
VkDebugUtilsMessengerCreateInfoEXT messengerInfo(GpuInstance* owner) {
    VkDebugUtilsMessengerCreateInfoEXT info{VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
    info.messageSeverity =
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                       VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                       VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    info.pfnUserCallback = countValidationMessage;
    info.pUserData = owner;
    return info;
}

} // namespace

// The messenger is a child of the instance and has to go first. The function checks matter when
// creation stopped halfway, with handles or entry points still null.
GpuInstance::~GpuInstance() {
    if (messenger != VK_NULL_HANDLE && fn.vkDestroyDebugUtilsMessengerEXT != nullptr) {
        fn.vkDestroyDebugUtilsMessengerEXT(instance, messenger, nullptr);
    }
    if (instance != VK_NULL_HANDLE && fn.vkDestroyInstance != nullptr) {
        fn.vkDestroyInstance(instance, nullptr);
    }
}

std::shared_ptr<GpuInstance> createGpuInstance(GpuValidation validation, std::wstring& error) {
    auto gpu = std::make_shared<GpuInstance>();
    if (!loadGlobalFunctions(gpu->fn, error)) {
        return nullptr;
    }
    // Starting at 0 means that a failed query is rejected by the version test below.
    uint32_t loaderVersion = 0;
    gpu->fn.vkEnumerateInstanceVersion(&loaderVersion);
    if (loaderVersion < VK_API_VERSION_1_1) {
        error = L"the Vulkan loader is older than version 1.1";
        return nullptr;
    }
    const std::vector<std::string> available = instanceExtensions(gpu->fn);
    std::vector<const char*> extensions;
    std::vector<const char*> layers;
    // If the layer or the debug-utils extension is absent, creation carries on without validation
    // and reports no error; gpu->validation then stays false.
    const bool wantValidation = validation == GpuValidation::IfAvailable &&
                                hasLayer(gpu->fn, kValidationLayer) &&
                                contains(available, VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    // Synchronization validation too, where the layer offers the switch: it
    // finds the hazards that barriers with the wrong scope leave.
    const bool syncValidation = wantValidation && contains(instanceExtensions(gpu->fn, kValidationLayer),
                                                           VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME);
    if (wantValidation) {
        layers.push_back(kValidationLayer);
        extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    }
    if (syncValidation) {
        extensions.push_back(VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME);
    }
    // Swap chains are made on Windows window surfaces only.
    gpu->surfaceSupport =
        contains(available, "VK_KHR_surface") && contains(available, "VK_KHR_win32_surface");
    if (gpu->surfaceSupport) {
        extensions.push_back("VK_KHR_surface");
        extensions.push_back("VK_KHR_win32_surface");
    }

    VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
    app.pApplicationName = "Velarion";
    app.pEngineName = "Velarion";
    // Capped at 1.3: a 1.4 loader gives 1.3, while a 1.2 loader keeps its own version.
    gpu->apiVersion = loaderVersion >= VK_API_VERSION_1_3 ? VK_API_VERSION_1_3 : loaderVersion;
    app.apiVersion = gpu->apiVersion;
    VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    info.pApplicationInfo = &app;
    info.enabledLayerCount = static_cast<uint32_t>(layers.size());
    info.ppEnabledLayerNames = layers.data();
    info.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    // Also catches what instance creation and destruction report.
    VkDebugUtilsMessengerCreateInfoEXT messenger = messengerInfo(gpu.get());
    const VkValidationFeatureEnableEXT enables[] = {
        VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT};
    VkValidationFeaturesEXT features{VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT};
    features.enabledValidationFeatureCount = 1;
    features.pEnabledValidationFeatures = enables;
    if (wantValidation) {
        info.pNext = &messenger;
    }
    if (syncValidation) {
        // features goes in front and takes over the existing link, so the chain reads info,
        // features, messenger. Assigning info.pNext alone would drop the messenger.
        features.pNext = info.pNext;
        info.pNext = &features;
    }
    const VkResult result = gpu->fn.vkCreateInstance(&info, nullptr, &gpu->instance);
    if (result != VK_SUCCESS) {
        // Keeps the destructor from destroying a handle that was never validly created.
        gpu->instance = VK_NULL_HANDLE;
        error = L"the Vulkan instance could not be created: " + vulkanResultText(result);
        return nullptr;
    }
    if (!loadInstanceFunctions(gpu->instance, gpu->fn, error)) {
        return nullptr;
    }
    // Reuses the create info that was chained above, this time for a messenger that covers the
    // calls between instance creation and destruction. The two flags are set only once it exists,
    // so validation being true means that messages really are counted.
    if (wantValidation && gpu->fn.vkCreateDebugUtilsMessengerEXT != nullptr &&
        gpu->fn.vkCreateDebugUtilsMessengerEXT(gpu->instance, &messenger, nullptr, &gpu->messenger) ==
            VK_SUCCESS) {
        gpu->validation = true;
        gpu->synchronizationValidation = syncValidation;
    }
    return gpu;
}

// The mutex makes concurrent first calls wait for one creation. The static pointer holds a
// reference of its own, so the instance stays alive even after all callers have dropped theirs.
std::shared_ptr<GpuInstance> sharedGpuInstance(std::wstring& error) {
    static std::mutex mutex;
    static std::shared_ptr<GpuInstance> instance;
    static std::wstring failure;
    static bool tried = false;
    std::lock_guard lock(mutex);
    // The attempt is made once, even if it fails: later calls return null with the same stored
    // text and do not try again. On success error is not written.
    if (!tried) {
        tried = true;
        instance = createGpuInstance(GpuValidation::Off, failure);
    }
    if (instance == nullptr) {
        error = failure;
    }
    return instance;
}

} // namespace vl
