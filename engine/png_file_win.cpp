// PNG through the system's imaging component.

#include "engine/png_file.h"

#include <windows.h>
#include <wincodec.h>

namespace vl {
namespace {

// Accepts null, because a failed step leaves the later pointers unset, and clears the pointer
// after releasing it.
template <typename T> void release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

// `hr` carries the first failure past all the remaining steps, so control always reaches the
// releases at the end and no step works on an object that was not created.
bool writePngFile(const std::wstring& path, const uint8_t* pixels, uint32_t width, uint32_t height) {
    // A failure here does not end the function: a thread already in another COM apartment gets an
    // error but can still create objects. The result is kept to decide on CoUninitialize.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    bool committed = false;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(hr)) {
        hr = factory->CreateStream(&stream);
    }
    if (SUCCEEDED(hr)) {
        hr = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE);
    }
    if (SUCCEEDED(hr)) {
        hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    }
    if (SUCCEEDED(hr)) {
        hr = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    }
    if (SUCCEEDED(hr)) {
        hr = encoder->CreateNewFrame(&frame, nullptr);
    }
    if (SUCCEEDED(hr)) {
        hr = frame->Initialize(nullptr);
    }
    if (SUCCEEDED(hr)) {
        hr = frame->SetSize(width, height);
    }
    if (SUCCEEDED(hr)) {
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        frame->SetPixelFormat(&format); // the encoder converts when it must
        const UINT stride = width * 4;
        hr = frame->WritePixels(height, stride, stride * height, const_cast<BYTE*>(pixels));
    }
    // The frame has to be committed before the encoder, and only the encoder's commit counts as
    // success.
    if (SUCCEEDED(hr)) {
        hr = frame->Commit();
    }
    if (SUCCEEDED(hr)) {
        committed = SUCCEEDED(encoder->Commit());
    }
    // The objects are released before CoUninitialize, which may unload the component they live in.
    release(frame);
    release(encoder);
    release(stream);
    release(factory);
    // Each successful CoInitializeEx, S_FALSE included, needs one matching CoUninitialize; a
    // failed one must have none.
    if (SUCCEEDED(init)) {
        CoUninitialize();
    }
    return committed;
}

} // namespace vl
