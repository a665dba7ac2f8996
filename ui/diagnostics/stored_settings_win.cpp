/*
 * Reads the stored settings through loadSettings on each call.
 */
#include "settings/registry.h"
#include "ui/diagnostics/diagnostics_facts.h"

namespace vl {

Settings settingsForDiagnostics() {
    return loadSettings();
}

} // namespace vl
