/*
 * Builds the report, picks its destination and replaces the file before any follow-up, so a failed
 * write neither prints a path nor opens an editor.
 */
#include "ui/diagnostics/write_diagnostics.h"

#include "core/files.h"
#include "core/folders.h"
#include "core/text.h"
#include "ui/diagnostics/diagnostics_facts.h"
#include "ui/diagnostics/diagnostics_report.h"

#include <cstdio>

namespace vl {

std::wstring diagnosticsPath(const LaunchOptions& options) {
    if (!options.path.empty()) {
        return options.path;
    }
    return appendPath(dataFolder(), L"diagnostics.txt");
}

bool writeDiagnosticsFile(const std::wstring& path, const std::wstring& report) {
    return writeFileAtomic(path, diagnosticsFileBytes(report));
}

int writeDiagnostics(const LaunchOptions& options) {
    const std::wstring report = buildDiagnosticsReport();
    const std::wstring path = diagnosticsPath(options);
    if (!writeDiagnosticsFile(path, report)) {
        return 2;
    }
    // The same condition chose the path above. The flush sends the line out at once even when
    // stdout is a buffered pipe.
    if (!options.path.empty()) {
        std::printf("%s\n", toNarrow(path).c_str());
        std::fflush(stdout);
        return 0;
    }
    openReportForReading(path);
    return 0;
}

} // namespace vl
