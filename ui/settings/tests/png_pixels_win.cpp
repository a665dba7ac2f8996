/*
 * Decodes one PNG into plain colour values through the Windows Imaging Component, as a chain of
 * COM calls in which each step needs what the earlier ones made.
 */
#include "ui/settings/tests/png_pixels_win.h"

#include <initializer_list>

#include <wincodec.h>

namespace vl::test {

bool readPngPixels(const std::wstring& path, std::vector<uint32_t>& pixels, UINT& width) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT height = 0;
    // The chain stops at the first failure, which leaves the later pointers null; the release loop
    // relies on that.
    bool read = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
                SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                             WICDecodeMetadataCacheOnDemand, &decoder)) &&
                SUCCEEDED(decoder->GetFrame(0, &frame)) &&
                SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
                SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                                nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
                SUCCEEDED(converter->GetSize(&width, &height));
    if (read) {
        pixels.assign(static_cast<size_t>(width) * height, 0);
        read = SUCCEEDED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                               reinterpret_cast<BYTE*>(pixels.data())));
        for (uint32_t& pixel : pixels) {
            // Read as a little-endian integer, the BGRA bytes are 0xAARRGGBB; the mask clears the
            // alpha.
            pixel &= 0xFFFFFFu;
        }
    }
    // The objects have to be released before COM is shut down.
    for (IUnknown* object : std::initializer_list<IUnknown*>{converter, frame, decoder, factory}) {
        if (object != nullptr) {
            object->Release();
        }
    }
    // A repeated initialisation also succeeds and needs its matching call, while a failed one must
    // not be undone.
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return read;
}

} // namespace vl::test
