// This test program carries the product's resource script, so the catalogues
// are embedded in it as they are in the screensaver.
#include "sky/data_blob.h"

#include "core/tests/test_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vl {
namespace {

// Reads the file through the same path rule that the blob's file fallback follows, so expected
// bytes come from disk, independent of the resource.
std::string developmentFile(const char* name) {
    return test::readRaw(developmentFilePath(blobExecutablePath(), name));
}

std::string blobText(const DataBlob& blob) {
    return std::string(reinterpret_cast<const char*>(blob.data), blob.size);
}

TEST(DataBlobResource, EmbeddedCataloguesAreUsedInPlace) {
    struct Case {
        int id;
        const char* file;
    };
    const Case cases[] = {{kStarCatalogueResource, "data/stars.bin"},
                          {kConstellationResource, "data/constellations.bin"},
                          {kMessierResource, "data/messier.bin"}};
    for (const Case& c : cases) {
        DataBlob blob;
        // The fallback name does not exist, so matching bytes can only come from the resource.
        blob.load(c.id, "data/missing.bin");
        const std::string file = developmentFile(c.file);
        // An empty result here would let an empty blob pass the comparison.
        ASSERT_FALSE(file.empty()) << c.file;
        EXPECT_EQ(blobText(blob), file) << c.file;
        EXPECT_TRUE(blob.owned.empty()) << "resource bytes are not copied";
    }
    // A second load returns the same address, which a copy could not.
    EXPECT_EQ(starCatalogueBlob().data, [] {
        DataBlob again;
        again.load(kStarCatalogueResource, "data/stars.bin");
        return again.data;
    }());
}

TEST(DataBlobResource, ResourceWinsOverAFileAndTheFileServesWithoutOne) {
    DataBlob fromResource;
    // The id and the file name disagree on purpose; the magic then tells which one was used.
    fromResource.load(kConstellationResource, "data/stars.bin");
    ASSERT_GE(fromResource.size, 8u);
    EXPECT_EQ(std::memcmp(fromResource.data, "VLCONST1", 8), 0);

    DataBlob fromFile;
    // No resource has this id, so the bytes come from the file and are owned.
    fromFile.load(999, "data/stars.bin");
    EXPECT_FALSE(fromFile.owned.empty());
    EXPECT_EQ(blobText(fromFile), developmentFile("data/stars.bin"));

    // An empty resource is taken all the same (and then refused as a catalogue).
    DataBlob empty;
    // This file does exist, so a size of 0 proves that there was no fallback.
    empty.load(120, "data/stars.bin");
    EXPECT_EQ(empty.size, 0u);
    EXPECT_TRUE(empty.owned.empty());

    DataBlob none;
    none.load(998, "data/missing.bin");
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.size, 0u);
}

} // namespace
} // namespace vl
