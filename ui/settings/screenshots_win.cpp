// Pictures of the dialog's pages, for documentation and layout checks.

#include "ui/settings/config_options.h"
#include "ui/settings/dialog_state_win.h"

#include <cstring>

#include <wincodec.h>

namespace vl {
namespace {

template <class T> struct Released {
    T* p = nullptr;
    Released() = default;
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    ~Released() {
        if (p != nullptr) {
            p->Release();
        }
    }
};

// Wine's PrintWindow draws the window's own client area only, without its
// child controls or its frame, so a page would come out as an empty dialog.
bool printWindowDrawsChildren() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
}

// Draws the whole window into `memory`. Where PrintWindow leaves the children
// out, the window's pixels are copied from its own device context instead:
// Wine keeps each window's painted pixels, children included, in memory, so
// the copy does not depend on what covers the window on the screen.
bool printWindowInto(HWND window, HDC memory, int width, int height) {
    if (printWindowDrawsChildren()) {
        return PrintWindow(window, memory, PW_RENDERFULLCONTENT) != 0;
    }
    HDC source = GetWindowDC(window);
    if (source == nullptr) {
        return false;
    }
    const bool copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
    ReleaseDC(window, source);
    return copied;
}

// The window's pixels as 32-bit BGRA rows, top row first.
bool captureWindow(HWND window, int width, int height, std::vector<uint8_t>& pixels) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool printed = false;
    if (bitmap != nullptr && memory != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        printed = printWindowInto(window, memory, width, height);
        GdiFlush();
        if (printed) {
            const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
            pixels.assign(static_cast<const uint8_t*>(bits), static_cast<const uint8_t*>(bits) + size);
            for (size_t i = 3; i < size; i += 4) {
                pixels[i] = 255;
            }
        }
        SelectObject(memory, previous);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (memory != nullptr) {
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    return printed;
}

HRESULT createImagingFactory(IWICImagingFactory** factory) {
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, reinterpret_cast<void**>(factory));
    if (FAILED(result)) {
        // Systems without the second factory still encode PNG with the first.
        result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(factory));
    }
    return result;
}

bool encodePng(const std::wstring& path, UINT width, UINT height, std::vector<uint8_t>& pixels) {
    Released<IWICImagingFactory> factory;
    Released<IWICStream> stream;
    Released<IWICBitmapEncoder> encoder;
    Released<IWICBitmapFrameEncode> frame;
    if (FAILED(createImagingFactory(&factory.p)) || FAILED(factory.p->CreateStream(&stream.p)) ||
        FAILED(stream.p->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
        FAILED(factory.p->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.p)) ||
        FAILED(encoder.p->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
        FAILED(encoder.p->CreateNewFrame(&frame.p, nullptr)) || FAILED(frame.p->Initialize(nullptr)) ||
        FAILED(frame.p->SetSize(width, height))) {
        return false;
    }
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(frame.p->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
        return false;
    }
    return SUCCEEDED(
               frame.p->WritePixels(height, width * 4, static_cast<UINT>(pixels.size()), pixels.data())) &&
           SUCCEEDED(frame.p->Commit()) && SUCCEEDED(encoder.p->Commit());
}

} // namespace

bool saveWindowPng(HWND window, const std::wstring& path) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    RECT rect{};
    if (!GetWindowRect(window, &rect)) {
        return false;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0 || !captureWindow(window, width, height, pixels)) {
        return false;
    }
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const bool written = encodePng(path, static_cast<UINT>(width), static_cast<UINT>(height), pixels);
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return written;
}

void savePageScreenshots(SettingsDialogState& state) {
    if (!state.screenshotFolder.empty()) {
        CreateDirectoryW(state.screenshotFolder.c_str(), nullptr);
        for (int32_t i = 0; i < kSettingsPageCount; ++i) {
            showSettingsPage(state, i);
            saveWindowPng(state.dialog, state.screenshotFolder + L"\\page" + std::to_wstring(i) + L".png");
        }
    }
    if (!state.screenshotPath.empty()) {
        showSettingsPage(state, state.startPage);
        saveWindowPng(state.dialog, state.screenshotPath);
    }
    DestroyWindow(state.dialog);
}

} // namespace vl
