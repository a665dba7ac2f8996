/*
 * Checks how a button's command id becomes the arguments of a child process, how paths are quoted
 * for its command line, and which texts and file names follow a run, a capture or an export. Times
 * and the test for an existing folder are passed in, so the results don't depend on the clock or
 * the disk.
 */
#include "ui/benchmarks/run_texts.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(ChildRuns, ButtonsStartFixedArguments) {
    // Ids 100 and 206 start the same run. The quick variant differs in its arguments but keeps the
    // kind "fixed".
    struct Case {
        int id;
        const wchar_t* arguments;
        const char* kind;
    } cases[] = {
        {100, L"/benchmark:fixed", "fixed"},     {101, L"/benchmark:fixed /quick", "fixed"},
        {102, L"/benchmark:quality", "quality"}, {103, L"/benchmark:calibrate", "calibration"},
        {206, L"/benchmark:fixed", "fixed"},
    };
    for (const Case& c : cases) {
        const ChildRun* run = childRunForCommand(c.id);
        ASSERT_NE(run, nullptr) << c.id;
        EXPECT_STREQ(run->arguments, c.arguments);
        EXPECT_STREQ(run->kind, c.kind);
    }
    // An id that starts no benchmark has to give null, even when it lies between or right after
    // ids that do.
    for (int id : {104, 105, 107, 207, 300, 0}) {
        EXPECT_EQ(childRunForCommand(id), nullptr) << id;
    }
}

TEST(ChildRuns, CommandLinesKeepEachPartOneArgument) {
    std::wstring line;
    // Without the quotes the space in "Program Files" would split the path into two arguments.
    ASSERT_TRUE(childCommandLine(L"C:\\Program Files\\velarion.scr", L"/benchmark:fixed", line));
    EXPECT_EQ(line, L"\"C:\\Program Files\\velarion.scr\" /benchmark:fixed");
    EXPECT_FALSE(childCommandLine(L"C:\\a\"b.scr", L"/x", line));
    EXPECT_FALSE(childCommandLine(L"", L"/x", line));

    std::wstring arguments;
    ASSERT_TRUE(captureSetArguments(L"C:\\Pictures\\Velarion\\comparison-gpu-2026-01-02", arguments));
    EXPECT_EQ(arguments, L"/captureset:\"C:\\Pictures\\Velarion\\comparison-gpu-2026-01-02\"");
    // The quote inside the path would end the quoted part early and turn /benchmark:fixed into an
    // argument of its own, so such a path is refused.
    EXPECT_FALSE(captureSetArguments(L"C:\\x\" /benchmark:fixed \"", arguments));
    EXPECT_FALSE(captureSetArguments(L"C:\\folder\\", arguments)); // would escape the closing quote
    EXPECT_FALSE(captureSetArguments(L"", arguments));
}

TEST(CaptureFolder, CardPartKeepsLettersDigitsDotsAndUnderscores) {
    // A run of other characters becomes one dash, so the " / " in the first name gives a single
    // one. Dashes at either end are dropped, and a name with nothing left becomes "gpu".
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Card X 5 / Pro", L"Card-X-5-Pro"},
        {L"  ** //", L"gpu"},
        {L"", L"gpu"},
        {L"--Lead", L"Lead"},
        {L"v1.2_b  ", L"v1.2_b"},
        {L"a\"b\\c", L"a-b-c"},
    };
    for (const auto& [name, part] : cases) {
        EXPECT_EQ(captureCardPart(name), part) << name;
    }
}

// Claims that every folder exists, which forces the name with the time.
bool taken(const std::wstring&) {
    return true;
}
bool free(const std::wstring&) {
    return false;
}

TEST(CaptureFolder, SecondCaptureOfADayGetsTheTime) {
    const LocalDateTime now{2026, 3, 4, 5, 6, 7};
    EXPECT_EQ(captureFolderPath(L"P", L'\\', L"Card X", now, free), L"P\\comparison-Card-X-2026-03-04");
    // taken rejects the timed name as well, yet that name is returned: the search ends there. Each
    // part of the time is padded to two digits, 5:06:07 giving 050607.
    EXPECT_EQ(captureFolderPath(L"P", L'\\', L"Card X", now, taken),
              L"P\\comparison-Card-X-2026-03-04-050607");
}

TEST(RunOutcome, StatusTellsWhatHappened) {
    // Success needs the second count to be larger than the first; an exit code of 0 alone is not
    // enough.
    EXPECT_EQ(benchmarkFinishedText(2, 3, 0),
              L"Benchmark finished. The result has been added to the history.");
    EXPECT_EQ(benchmarkFinishedText(2, 2, 0), L"The benchmark finished but did not record a result.");
    EXPECT_EQ(benchmarkFinishedText(2, 2, 3), L"The benchmark ended without a result (exit code 3).");
    // The code is larger than a signed 32-bit int can hold and must be printed unsigned, or it
    // would come out negative.
    EXPECT_EQ(benchmarkFinishedText(0, 0, 3221225477u),
              L"The benchmark ended without a result (exit code 3221225477).");
    EXPECT_EQ(captureFinishedText(2, L"F"), L"Capturing the screenshots failed (exit code 2).");
    EXPECT_EQ(captureFinishedText(0, L"F"), L"Comparison screenshots saved to F");
}

TEST(Export, NamesAndStatus) {
    const LocalDateTime now{2026, 12, 31, 23, 59, 59};
    EXPECT_EQ(exportFileName(now, ExportFormat::Json), L"Velarion-benchmarks-2026-12-31.json");
    EXPECT_EQ(exportFileName(now, ExportFormat::Csv), L"Velarion-benchmarks-2026-12-31.csv");
    // The "%s" belongs to the path and must come through untouched, so the path can't be used as a
    // format string.
    EXPECT_EQ(exportSucceededText(1, L"C:\\a %s.csv"), L"Exported 1 result to C:\\a %s.csv");
    EXPECT_EQ(exportSucceededText(4, L"x"), L"Exported 4 results to x");
    EXPECT_EQ(exportFailedText(L"x"), L"Export failed: could not write x");
}

} // namespace
} // namespace vl
