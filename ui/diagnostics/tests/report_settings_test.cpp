/*
 * Checks that the settings text shown in the report differs from the normal export in the two
 * location lines only. Both texts are made from the same settings and compared line by line, so
 * they must keep the same lines in the same order.
 */
#include "ui/diagnostics/report_settings.h"

#include "settings/settings_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vl {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ReportSettings, LocationIsWholeDegreesAndEverythingElseAsExported) {
    struct Case {
        int32_t latitude, longitude;
        const char* latitudeLine;
        const char* longitudeLine;
    };
    // Inputs are ten-thousandths of a degree, and halves round away from zero: 515000 is 51.5 and
    // gives 52, -335000 is -33.5 and gives -34. -4999 falls just short of a half and gives 0.
    const Case cases[] = {
        {515000, -1275, "Latitude=52", "Longitude=0"}, // 51.5 N, -0.1275: never "-0"
        {-335000, 1512093, "Latitude=-34", "Longitude=151"},
        {900000, -1800000, "Latitude=90", "Longitude=-180"},
        {-4999, 5000, "Latitude=0", "Longitude=1"},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.Latitude = c.latitude;
        settings.Longitude = c.longitude;
        settings.Seed = 1234567; // an ordinary setting, kept exactly
        const std::vector<std::string> shown = linesOf(reportSettingsText(settings));
        const std::vector<std::string> exported = linesOf(exportSettingsText(settings));
        // An ASSERT, because the loop below indexes both vectors with one counter.
        ASSERT_EQ(shown.size(), exported.size());
        int locationLines = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (exported[i].rfind("Latitude=", 0) == 0) {
                EXPECT_EQ(shown[i], c.latitudeLine);
                ++locationLines;
            } else if (exported[i].rfind("Longitude=", 0) == 0) {
                EXPECT_EQ(shown[i], c.longitudeLine);
                ++locationLines;
            } else {
                EXPECT_EQ(shown[i], exported[i]);
            }
        }
        // Without this count the test would still pass if neither text had a location line.
        EXPECT_EQ(locationLines, 2) << c.latitude;
    }
}

} // namespace
} // namespace vl
