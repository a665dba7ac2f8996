#include "sky/data_blob.h"

#include "core/folders.h"

namespace vl {

// A native build embeds nothing; the development files serve.
bool loadBlobResource(int, DataBlob&) {
    return false;
}

std::wstring blobExecutablePath() {
    return modulePath();
}

} // namespace vl
