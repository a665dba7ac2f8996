/*
 * Gathers the facts about the running machine from the engine, the processor, the displays and the
 * operating system, and leaves their conversion to hardwareInfoFromFacts.
 */
#include "bench/hardware_info.h"

#include "core/cpu_info.h"
#include "core/cpu_topology.h"
#include "engine/engine.h"
#include "render/renderer.h"

namespace vl {

HardwareInfo collectHardwareInfo(const Engine& engine, const BenchmarkWindow& window) {
    HardwareFacts facts;
    // Without a renderer the adapter facts keep their defaults.
    if (engine.renderer) {
        facts.adapter = engine.renderer->report;
        // This must follow the report's assignment, which would overwrite it.
        facts.adapter.info = engine.renderer->desc.adapter;
        queryMemoryBudget(facts.adapter);
    }
    facts.cpuBrand = cpuInfo().brand;
    const CpuTopology& topology = cpuTopology();
    facts.physicalCores = topology.physicalCores;
    facts.logicalProcessors = topology.logicalProcessors;
    facts.totalMemory = topology.totalMemory;
    facts.window = window;
    facts.displays = enumerateDisplays();
    facts.os = systemVersion();
    return hardwareInfoFromFacts(facts);
}

} // namespace vl
