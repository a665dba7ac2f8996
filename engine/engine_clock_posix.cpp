/*
 * Reads the system clock as Unix seconds, keeping the fraction.
 */
#include "engine/engine.h"

#include <chrono>

namespace vl {

double wallClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace vl
