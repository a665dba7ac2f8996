// The history's reading of one record file on any text: a record it takes
// can be written again, and the written record reads back to the same JSON.

#include "bench/benchmark_history.h"
#include "bench/benchmark_record.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vl::BenchmarkRecord record;
    std::string warning;
    if (!vl::readRecordText(text, "fuzz.json", record, warning)) {
        VL_FUZZ_CHECK(warning.rfind("fuzz.json: ", 0) == 0);
        return 0;
    }
    // Written once, the record is in the writer's own terms; reading and
    // writing it again must give the same text.
    const std::string written = vl::benchmarkRecordToJson(record).dump();
    vl::BenchmarkRecord again;
    VL_FUZZ_CHECK(vl::readRecordText(written, "again.json", again, warning));
    const std::string rewritten = vl::benchmarkRecordToJson(again).dump();
    vl::BenchmarkRecord third;
    VL_FUZZ_CHECK(vl::readRecordText(rewritten, "third.json", third, warning));
    VL_FUZZ_CHECK(vl::benchmarkRecordToJson(third).dump() == rewritten);
    return 0;
}
