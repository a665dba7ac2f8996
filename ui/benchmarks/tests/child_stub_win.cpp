// Stands in for the product in child-run tests: records the arguments it was
// given, optionally adds a benchmark record, and exits with a chosen code.
// VL_TEST_CHILD_ARGS: file that receives the arguments (UTF-8);
// VL_TEST_CHILD_RECORD = "1": writes a record into the benchmarks folder;
// VL_TEST_CHILD_EXIT: the exit code (0 when unset).
#include "bench/benchmark_history.h"
#include "core/files.h"
#include "core/os.h"
#include "core/text.h"

#include <cwchar>
#include <windows.h>

int main() {
    using namespace vl;
    std::wstring commandLine = GetCommandLineW();
    // Everything after the quoted program path.
    const size_t close = commandLine.find(L'"', 1);
    std::wstring arguments = close == std::wstring::npos ? L"" : commandLine.substr(close + 1);
    if (!arguments.empty() && arguments.front() == L' ') {
        arguments.erase(0, 1);
    }
    if (const auto path = environmentVariable(L"VL_TEST_CHILD_ARGS")) {
        writeFileAtomic(*path, toNarrow(arguments));
    }
    if (environmentVariable(L"VL_TEST_CHILD_RECORD").value_or(L"") == L"1") {
        BenchmarkRecord record;
        record.kind = "fixed";
        record.hardware.gpuKey = "10de:2684:00000000:a1";
        record.hardware.gpuName = "Stub Card";
        BenchmarkHistory history;
        history.saveRecord(record, nullptr);
    }
    const std::wstring code = environmentVariable(L"VL_TEST_CHILD_EXIT").value_or(L"0");
    return static_cast<int>(std::wcstoul(code.c_str(), nullptr, 10));
}
