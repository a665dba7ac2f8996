/*
 * Checks the text form of a Settings record in both directions. settingsFileBytes writes the
 * record and readSettingsFileBytes reads such text into a record passed by the caller, giving a
 * result code and a count of problems. Comparing whole records with == shows that nothing else
 * changed on the way.
 */
#include "ui/settings/settings_file.h"

#include "settings/schema.h"
#include "settings/settings_text.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(SettingsFile, ExportIsAClampedCopyWithCrLfLines) {
    Settings s;
    s.Quality = 3;
    s.Intensity = 500; // out of range: the file holds 100, the record keeps 500
    const std::string bytes = settingsFileBytes(s);
    EXPECT_EQ(s.Intensity, 500);
    EXPECT_NE(bytes.find("\r\nQuality=3\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nIntensity=100\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
        // Stops the test if a line feed comes first, since the next line would then read before
        // the start of the string.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(bytes[i - 1], '\r');
    }
    // The export has no byte order mark, yet the import below accepts one.
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
}

TEST(SettingsFile, ExportedFilesImportBackWithoutProblems) {
    Settings s;
    s.Seed = 1234;
    s.Latitude = 514800;
    s.types[4].Weight = 0;
    s.Adapter = L"Gr\u00E4fik";
    for (const std::string& prefix : {std::string(), std::string("\xEF\xBB\xBF")}) {
        Settings imported;
        // Starts at -1 so that a zero afterwards must come from the reader.
        int32_t problems = -1;
        ASSERT_EQ(readSettingsFileBytes(prefix + settingsFileBytes(s), imported, problems),
                  SettingsFileRead::Imported);
        EXPECT_EQ(problems, 0);
        EXPECT_TRUE(imported == s);
    }
}

TEST(SettingsFile, TextsWithoutSettingsChangeNothing) {
    Settings current;
    current.Seed = 77;
    int32_t problems = 5;
    for (const std::string& text : {std::string(), std::string("\xEF\xBB\xBF"),
                                    std::string("# Velarion settings 1.4.2\r\n# comment\r\n")}) {
        // A fresh copy per text keeps one round from affecting the next.
        Settings target = current;
        EXPECT_EQ(readSettingsFileBytes(text, target, problems), SettingsFileRead::NoSettings);
        EXPECT_TRUE(target == current);
    }
}

TEST(SettingsFile, AnUnreadableValueCountsAndTheRestAreDefaults) {
    Settings target;
    // Quality is absent from the text, so it must not survive the import.
    target.Quality = 4;
    int32_t problems = 0;
    ASSERT_EQ(readSettingsFileBytes("Seed=abc", target, problems), SettingsFileRead::Imported);
    EXPECT_EQ(problems, 1);
    EXPECT_TRUE(target == Settings());
}

} // namespace
} // namespace vl
