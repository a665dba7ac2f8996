/*
 * Checks how the data, log, benchmarks and pictures paths follow from the environment, and that
 * folders are created when asked for. The tests set VL_DATA_DIR to a path inside a temporary
 * folder, or clear it, and then call the path functions, which must pick up the current value on
 * each call. The environment belongs to the whole process, so changes have to be undone before the
 * next test runs.
 */
#include "core/folders.h"
#include "core/log.h"
#include "core/os.h"
#include "core/tests/test_folder.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

using test::TestFolder;

// TearDown runs before the `folder` member is destroyed, also after a fatal check, so the variable
// does not outlive the folder it points into. It clears the variable and does not bring back a
// value set before the run.
class FoldersTest : public ::testing::Test {
  protected:
    void TearDown() override { test::setEnvironment(L"VL_DATA_DIR", nullptr); }
    TestFolder folder;
};

TEST_F(FoldersTest, DataDirVariableIsUsedUnchangedAndCreatedWithItsParents) {
    // None of the three levels exists yet, so dataFolder has to create the parents too.
    const std::wstring nested = folder.file(L"a") + pathSeparator() + L"b" + pathSeparator() + L"c";
    test::setEnvironment(L"VL_DATA_DIR", nested.c_str());
    EXPECT_EQ(dataFolder(), nested);
    EXPECT_TRUE(test::exists(nested));
    EXPECT_EQ(logFilePath(), nested + pathSeparator() + L"log.txt");
    EXPECT_EQ(benchmarksFolder(), nested + pathSeparator() + L"benchmarks");
    EXPECT_TRUE(test::exists(nested + pathSeparator() + L"benchmarks"));
}

TEST_F(FoldersTest, LongDataDirIsReadWholeNeverCut) {
    // A single name of 300 characters is longer than common file systems allow, so the folder may
    // not be created. Only the returned path is checked: it must be neither shortened nor
    // replaced.
    const std::wstring longPath = folder.file(std::wstring(300, L'd'));
    test::setEnvironment(L"VL_DATA_DIR", longPath.c_str());
    EXPECT_EQ(dataFolder(), longPath);
}

TEST_F(FoldersTest, WithoutTheVariableTheFolderEndsInVelarion) {
    test::setEnvironment(L"VL_DATA_DIR", nullptr);
    const std::wstring data = dataFolder();
    const std::wstring suffix = std::wstring(1, pathSeparator()) + L"Velarion";
    // Must be fatal: with a shorter path the subtraction below would wrap and substr would throw.
    ASSERT_GT(data.size(), suffix.size());
    EXPECT_EQ(data.substr(data.size() - suffix.size()), suffix);
    const std::wstring pictures = picturesFolder();
    EXPECT_EQ(pictures.substr(pictures.size() - suffix.size()), suffix);
}

#ifndef _WIN32
// Natively the pictures folder comes from XDG_PICTURES_DIR or HOME; without
// either there is none, as when Windows cannot name one.
TEST_F(FoldersTest, WithoutAPicturesFolderPicturesGoIntoTheDataFolderItself) {
    const std::optional<std::wstring> home = environmentVariable(L"HOME");
    const std::optional<std::wstring> pictures = environmentVariable(L"XDG_PICTURES_DIR");
    const std::wstring data = folder.file(L"Velarion");
    test::setEnvironment(L"VL_DATA_DIR", data.c_str());
    test::setEnvironment(L"HOME", nullptr);
    test::setEnvironment(L"XDG_PICTURES_DIR", nullptr);
    const std::wstring chosen = picturesFolder();
    // Both variables are put back before the first check, so that a failure cannot leave the
    // process without them. A null pointer stands for a variable that was not set, which differs
    // from an empty one.
    test::setEnvironment(L"HOME", home ? home->c_str() : nullptr);
    test::setEnvironment(L"XDG_PICTURES_DIR", pictures ? pictures->c_str() : nullptr);
    // The data folder is used as it is, with no further subfolder added.
    EXPECT_EQ(chosen, data);
    EXPECT_TRUE(test::exists(data));
}
#endif

TEST_F(FoldersTest, EnsureDirectoryRules) {
    const std::wstring file = folder.file(L"plain.txt");
    test::writeRaw(file, "x");
    EXPECT_FALSE(ensureDirectory(L""));
    // A path that exists but is a plain file does not count as a folder.
    EXPECT_FALSE(ensureDirectory(file));
    EXPECT_FALSE(test::exists(file + pathSeparator() + L"sub"));
    EXPECT_TRUE(ensureDirectory(folder.path()));
    const std::wstring fresh = folder.file(L"x") + pathSeparator() + L"y";
    EXPECT_TRUE(ensureDirectory(fresh));
    // A folder that is already there is a success, so callers need not check first.
    EXPECT_TRUE(ensureDirectory(fresh));
}

TEST(ModulePath, IsTheWholePathOfThisProgram) {
    const std::wstring path = modulePath();
    ASSERT_FALSE(path.empty());
    // A null character inside would mean that unused buffer space was returned along with the
    // path.
    EXPECT_EQ(path.find(L'\0'), std::wstring::npos);
    EXPECT_NE(path.find(L"core_tests"), std::wstring::npos);
    EXPECT_TRUE(test::exists(path));
}

} // namespace
} // namespace vl
