/*
 * Finds the bytes of a catalogue, first in the program's resources and then in a file of the
 * development tree. Each accessor at the end owns one function-local static blob, filled on its
 * first call, so the reference and any span taken from it stay valid until the process exits.
 * Failure is not reported here: the blob stays empty and the catalogue readers refuse it.
 */
#include "sky/data_blob.h"

#include "core/files.h"
#include "core/os.h"

#include <cstdio>

namespace vl {
namespace {

// Holds a loaded blob as a function-local static (thread-safe one-time load).
struct LoadedBlob {
    LoadedBlob(int resourceId, const char* fileName) { blob.load(resourceId, fileName); }
    DataBlob blob;
};

} // namespace

void DataBlob::load(int resourceId, const char* fileName) {
    // A resource that is found ends the search even when it is empty, so the file is not tried
    // then.
    if (loadBlobResource(resourceId, *this)) {
        return;
    }
    const std::wstring path = developmentFilePath(blobExecutablePath(), fileName);
    if (!path.empty()) {
        loadBlobFile(path, *this);
    }
}

std::wstring developmentFilePath(const std::wstring& executablePath, const char* fileName) {
    const wchar_t separator = pathSeparator();
    const size_t cut = executablePath.rfind(separator);
    if (cut == std::wstring::npos) {
        return {};
    }
    // The dots are appended unresolved: "/w/out/bin/app" gives
    // "/w/out/bin/../../../data/stars.bin".
    std::wstring path = executablePath.substr(0, cut + 1);
    for (int level = 0; level < 3; ++level) {
        path += L"..";
        path += separator;
    }
    for (const char* c = fileName; *c != '\0'; ++c) {
        // Going through unsigned char keeps bytes above 127 from being sign-extended.
        path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return path;
}

bool loadBlobFile(const std::wstring& path, DataBlob& blob) {
    std::FILE* file = openForReading(path);
    if (file == nullptr) {
        return false;
    }
    bool loaded = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // This refuses an empty file and also the -1 that ftell returns on failure.
        if (size >= 1 && std::fseek(file, 0, SEEK_SET) == 0) {
            std::vector<uint8_t> buffer(static_cast<size_t>(size));
            if (std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size()) {
                // The pointer is taken after the move, so it refers to the blob's own buffer. An
                // incomplete read leaves the blob untouched.
                blob.owned = std::move(buffer);
                blob.data = blob.owned.data();
                blob.size = blob.owned.size();
                loaded = true;
            }
        }
    }
    std::fclose(file);
    return loaded;
}

const DataBlob& starCatalogueBlob() {
    static const LoadedBlob loaded(kStarCatalogueResource, "data/stars.bin");
    return loaded.blob;
}

const DataBlob& constellationBlob() {
    static const LoadedBlob loaded(kConstellationResource, "data/constellations.bin");
    return loaded.blob;
}

const DataBlob& messierBlob() {
    static const LoadedBlob loaded(kMessierResource, "data/messier.bin");
    return loaded.blob;
}

} // namespace vl
