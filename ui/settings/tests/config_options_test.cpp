/*
 * Pins down how the dialog's command line options are read and how page numbers are limited or
 * wrapped.
 */
#include "ui/settings/config_options.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Arguments and the start page and type expected from them; an option not given leaves 0.
struct OptionCase {
    std::vector<std::wstring> arguments;
    int32_t page;
    int32_t type;
};

TEST(ConfigOptions, PageAndTypeAreReadIgnoringCaseAndLimited) {
    // Numbers beyond the range are limited, so 12 gives page 9 and -3 gives 0, and reading stops
    // at the first non-digit, so "3x" gives 3. A repeated option takes its last value. The name
    // must match in full: "/pages:4" is not "/page:4".
    const OptionCase cases[] = {
        {{L"C:\\velarion.scr", L"/c", L"/page:7"}, 7, 0},
        {{L"/page:12"}, 9, 0},
        {{L"/page:-3"}, 0, 0},
        {{L"/PAGE:2"}, 2, 0},
        {{L"-Page:4"}, 4, 0},
        {{L"/page2"}, 0, 0},
        {{L"page:5"}, 0, 0},
        {{L"/page:3x"}, 3, 0},
        {{L"/page:99999999999999999999"}, 9, 0},
        {{L"/type:40"}, 0, 32},
        {{L"/type:abc"}, 0, 0},
        {{L"/type:5", L"/type:6", L"/page:1", L"/page:8"}, 8, 6},
        {{L"/pages:4", L"/typed:3"}, 0, 0},
    };
    for (const OptionCase& c : cases) {
        const ConfigOptions options = parseConfigArguments(c.arguments);
        // Prints the last argument to identify the failing row, so a row needs at least one
        // argument.
        EXPECT_EQ(options.startPage, c.page) << c.arguments.back();
        EXPECT_EQ(options.startType, c.type) << c.arguments.back();
    }
}

TEST(ConfigOptions, PathsKeepTheRestOfTheArgument) {
    const ConfigOptions options =
        parseConfigArguments({L"/screenshot:C:\\shots\\view.png", L"/SCREENSHOTS:C:\\shots",
                              L"/settingskey:Software\\Velarion\\T:1"});
    EXPECT_EQ(options.screenshotPath, L"C:\\shots\\view.png");
    EXPECT_EQ(options.screenshotFolder, L"C:\\shots");
    ASSERT_TRUE(options.settingsKey.has_value());
    EXPECT_EQ(*options.settingsKey, L"Software\\Velarion\\T:1");

    const ConfigOptions none = parseConfigArguments({L"/c", L"/w"});
    EXPECT_TRUE(none.screenshotPath.empty());
    EXPECT_TRUE(none.screenshotFolder.empty());
    EXPECT_FALSE(none.settingsKey.has_value());
}

TEST(ConfigOptions, PageStepsWrapAround) {
    EXPECT_EQ(steppedPage(0, PageStep::Previous), 9);
    EXPECT_EQ(steppedPage(9, PageStep::Next), 0);
    EXPECT_EQ(steppedPage(4, PageStep::Next), 5);
    EXPECT_EQ(steppedPage(4, PageStep::Previous), 3);
    // Unlike the /page option, which limits 12 to 9, an index past the end goes to the first page.
    EXPECT_EQ(pageOrFirst(10), 0);
    EXPECT_EQ(pageOrFirst(-1), 0);
    EXPECT_EQ(pageOrFirst(6), 6);
}

} // namespace
} // namespace vl
