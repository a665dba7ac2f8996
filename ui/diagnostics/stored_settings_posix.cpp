#include "ui/diagnostics/diagnostics_facts.h"

namespace vl {

// There is no registry here: the report shows the defaults.
Settings settingsForDiagnostics() {
    return Settings{};
}

} // namespace vl
