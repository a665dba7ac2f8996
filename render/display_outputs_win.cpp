// The outputs of every adapter as DXGI describes them: names, desktop place
// and monitor, and from IDXGIOutput6 the colour space, bit depth and
// luminances that the display inventory takes from here.

#include "render/displays.h"

#include "core/com_object.h"

#include <dxgi1_6.h>
#include <windows.h>

namespace vl {
namespace {

OutputDescription describeOutput(IDXGIOutput* output) {
    OutputDescription description;
    DXGI_OUTPUT_DESC desc{};
    if (SUCCEEDED(output->GetDesc(&desc))) {
        description.deviceName = desc.DeviceName;
        description.desktopRect = {desc.DesktopCoordinates.left, desc.DesktopCoordinates.top,
                                   desc.DesktopCoordinates.right, desc.DesktopCoordinates.bottom};
        description.monitor = desc.Monitor;
    }
    IDXGIOutput6* output6 = nullptr;
    if (SUCCEEDED(output->QueryInterface(__uuidof(IDXGIOutput6), reinterpret_cast<void**>(&output6)))) {
        DXGI_OUTPUT_DESC1 desc1{};
        if (SUCCEEDED(output6->GetDesc1(&desc1))) {
            description.colourDescribed = true;
            description.colourSpace = static_cast<uint32_t>(desc1.ColorSpace);
            description.bitsPerColor = desc1.BitsPerColor;
            description.minLuminance = desc1.MinLuminance;
            description.maxLuminance = desc1.MaxLuminance;
            description.maxFullFrameLuminance = desc1.MaxFullFrameLuminance;
        }
        releaseCom(output6);
    }
    return description;
}

// Any failure other than the end of the list also ends that loop.
void describeAdapterOutputs(IDXGIAdapter1* adapter, std::vector<OutputDescription>& outputs) {
    for (UINT index = 0;; ++index) {
        IDXGIOutput* output = nullptr;
        if (FAILED(adapter->EnumOutputs(index, &output)) || output == nullptr) {
            return;
        }
        outputs.push_back(describeOutput(output));
        releaseCom(output);
    }
}

} // namespace

std::vector<OutputDescription> describeOutputs() {
    std::vector<OutputDescription> outputs;
    IDXGIFactory1* factory = nullptr;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory)))) {
        return outputs;
    }
    for (UINT index = 0;; ++index) {
        IDXGIAdapter1* adapter = nullptr;
        if (FAILED(factory->EnumAdapters1(index, &adapter)) || adapter == nullptr) {
            break;
        }
        describeAdapterOutputs(adapter, outputs);
        releaseCom(adapter);
    }
    releaseCom(factory);
    return outputs;
}

} // namespace vl
