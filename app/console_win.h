#pragma once

namespace vl {

// Attaches to the console of the process that started us when standard output
// leads nowhere, and reopens standard output and error on it. Main thread.
void attachParentConsole();

} // namespace vl
