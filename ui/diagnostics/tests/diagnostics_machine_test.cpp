// The report of the machine the tests run on: the real gathering, the file
// on disk and the mode's exit codes.

#include "core/folders.h"
#include "core/tests/test_folder.h"
#include "ui/diagnostics/diagnostics_facts.h"
#include "ui/diagnostics/write_diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace vl {
namespace {

// Points VL_DATA_DIR at a test folder before each test, so calibrations and benchmark records
// start out empty and the user's own data folder is left alone. TearDown runs before the `folder`
// member is destroyed, so the variable does not outlive the folder it names.
class DiagnosticsMachine : public ::testing::Test {
  protected:
    void SetUp() override { test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str()); }
    void TearDown() override { test::setEnvironment(L"VL_DATA_DIR", nullptr); }
    test::TestFolder folder;
};

// Uses the real hardware, so it checks only broad facts, not exact names or counts.
TEST_F(DiagnosticsMachine, GatheringFindsTheMachine) {
    const DiagnosticsFacts facts = gatherDiagnosticsFacts();
    EXPECT_GE(facts.workerThreads, 0);
    EXPECT_FALSE(facts.executablePath.empty());
    EXPECT_FALSE(facts.displays.empty());
    // The software adapter is listed and, being capable, probed on a real device.
    bool softwareProbed = false;
    for (const DiagnosticsAdapter& adapter : facts.adapters) {
        if (adapter.isSoftware && adapter.probed) {
            softwareProbed = true;
            // An assertion that stops the test, because front() on an empty vector is undefined.
            ASSERT_FALSE(adapter.rows.empty());
            EXPECT_EQ(adapter.rows.front().first, L"Adapter");
        }
    }
    // Fails on a machine without a software Vulkan adapter on which a device can be created.
    EXPECT_TRUE(softwareProbed);
    EXPECT_TRUE(facts.calibrations.empty());
    EXPECT_EQ(facts.benchmarkRecords, 0u);
    // rfind from position 0 can match only at the start, so this is a "begins with" test.
    EXPECT_EQ(facts.settingsText.rfind("# Velarion settings ", 0), 0u);
}

TEST_F(DiagnosticsMachine, ModeWritesTheFileWithMarkAndSections) {
    LaunchOptions options;
    options.mode = LaunchMode::Diagnostics;
    options.path = folder.file(L"report.txt");
    ASSERT_EQ(writeDiagnostics(options), 0);
    const std::string bytes = test::readRaw(options.path);
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF"
                          "Velarion ",
                          0),
              0u);
    // `at` moves on to each heading found, so the loop checks the order of the sections as well as
    // their presence. The leading CR LF in each string makes sure that it starts a line.
    size_t at = 0;
    for (const char* heading :
         {"\r\nExecutable: ", "\r\n== CPU ==\r\n", "\r\nSpark kernel in use: ", "\r\nWorker threads: ",
          "\r\nMemory: ", "\r\n== Graphics adapters (Vulkan) ==\r\n", "\r\n== Displays ==\r\n",
          "\r\n== Calibration ==\r\nnone yet", "\r\nBenchmark records: 0 in ",
          "\r\n== Settings (HKCU\\Software\\Velarion) ==\r\n", "\r\nLog: "}) {
        const size_t found = bytes.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading;
        at = found;
    }
    // Every line feed belongs to a CR LF pair.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "at byte " << i;
        }
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // The report is shared: the location shows in whole degrees only.
    for (const char* key : {"\r\nLatitude=", "\r\nLongitude="}) {
        const size_t line = bytes.find(key);
        ASSERT_NE(line, std::string::npos) << key;
        // Skips the two bytes of the leading CR LF and stops before the next CR, which leaves text
        // such as "Latitude=52". A coordinate with decimals would bring in a dot.
        const std::string value = bytes.substr(line + 2, bytes.find('\r', line + 2) - line - 2);
        EXPECT_EQ(value.find('.'), std::string::npos) << value;
    }
}

TEST_F(DiagnosticsMachine, UnwritablePathGivesExitCodeTwoAndNoFile) {
    LaunchOptions options;
    options.mode = LaunchMode::Diagnostics;
    // Two folder levels are absent here. The last check shows that the failed write did not create
    // even the outer one.
    options.path = appendPath(appendPath(folder.file(L"missing"), L"nested"), L"report.txt");
    EXPECT_EQ(writeDiagnostics(options), 2);
    EXPECT_FALSE(test::exists(folder.file(L"missing")));
}

// Tests only the choice of the path and writes nothing. An empty path falls back to the folder set
// by the fixture, while a given one is returned as it stands, even when relative.
TEST_F(DiagnosticsMachine, WithoutAPathTheReportGoesIntoTheDataFolder) {
    LaunchOptions options;
    options.mode = LaunchMode::Diagnostics;
    EXPECT_EQ(diagnosticsPath(options), folder.file(L"diagnostics.txt"));
    options.path = L"elsewhere.txt";
    EXPECT_EQ(diagnosticsPath(options), L"elsewhere.txt");
}

} // namespace
} // namespace vl
