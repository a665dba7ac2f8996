#include "ui/diagnostics/write_diagnostics.h"

namespace vl {

// No text editor is started in the native build.
void openReportForReading(const std::wstring&) {}

} // namespace vl
