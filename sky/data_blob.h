#pragma once
// The bytes of one embedded catalogue: the program's data resource when it has
// one, else the file of the same content in the development tree (three folders
// above the executable's folder), read whole.

#include "resources/resource_ids.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vl {

// Resource ids (type RCDATA) of the catalogues, as the resource script embeds them.
constexpr int kStarCatalogueResource = VL_IDR_STARS;
constexpr int kConstellationResource = VL_IDR_CONSTELLATIONS;
constexpr int kMessierResource = VL_IDR_MESSIER;

struct DataBlob {
    DataBlob() = default;
    DataBlob(const DataBlob&) = delete; // `data` may point into `owned`
    DataBlob& operator=(const DataBlob&) = delete;

    // Fills the blob from resource `resourceId`, else from `fileName` (a path
    // relative to the development tree, such as "data/stars.bin"); leaves it
    // empty on failure. Resource bytes are used in place, never copied.
    void load(int resourceId, const char* fileName);

    std::span<const uint8_t> bytes() const { return {data, size}; }

    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t> owned;
};

// The development copy's path for an executable path: its folder, three levels
// up, then `fileName` widened character by character. Empty when the path has
// no folder.
std::wstring developmentFilePath(const std::wstring& executablePath, const char* fileName);

// Reads a whole file into the blob's own buffer; only a complete read of a
// non-empty file fills the blob.
bool loadBlobFile(const std::wstring& path, DataBlob& blob);

// Platform halves: the program's own resource (never on the native build) and
// the executable path the fallback starts from (empty when unknown).
bool loadBlobResource(int resourceId, DataBlob& blob);
std::wstring blobExecutablePath();

// The three catalogues of this process, each loaded on first use and kept for
// the process's life. Any thread.
const DataBlob& starCatalogueBlob();
const DataBlob& constellationBlob();
const DataBlob& messierBlob();

} // namespace vl
