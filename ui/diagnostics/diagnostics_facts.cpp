/*
 * Collects what the report prints into one plain DiagnosticsFacts value and hands it to
 * assembleDiagnosticsReport. gatherDiagnosticsFacts reads the settings once and uses that copy for
 * the worker pool, the view angles and the settings text, so these parts agree. Adapters and
 * displays are described one by one; an adapter's feature rows need a temporary Vulkan device,
 * which is destroyed before its description is returned.
 */
#include "ui/diagnostics/diagnostics_facts.h"

#include "bench/benchmark_history.h"
#include "core/cpu_info.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/worker_pool.h"
#include "gpu/device.h"
#include "render/adapter_report.h"
#include "settings/registry.h"
#include "show/panorama_layout.h"
#include "ui/diagnostics/report_settings.h"

#include <algorithm>
#include <cmath>

#ifndef VL_PROGRAM_VERSION
#error "VL_PROGRAM_VERSION must name the program version"
#endif

namespace vl {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

DiagnosticsDisplay describeDisplay(const DisplayInfo& display, const Settings& settings) {
    DiagnosticsDisplay out;
    out.display = display;
    const int32_t width = display.desktopRect.right - display.desktopRect.left;
    const int32_t height = display.desktopRect.bottom - display.desktopRect.top;
    // `out.size` counts only when this returns true; otherwise displayViewAngles gets a null size.
    out.sizeReported = monitorPhysicalSize(display.deviceName.c_str(), width, height, out.size);
    out.angles = displayViewAngles(width, height, out.sizeReported ? &out.size : nullptr, settings);
    return out;
}

std::vector<CalibrationEntry> storedCalibrations() {
    CalibrationStore store;
    store.load(); // an unreadable file leaves the store empty
    return store.entries();
}

size_t benchmarkRecordCount() {
    BenchmarkHistory history;
    history.load(L""); // a folder that cannot be read counts no records
    return history.records.size();
}

} // namespace

// Lays out a panorama of one monitor and turns the extents of its view, which are tangents, into
// degrees: a halfWidth of 1 gives 2 x atan(1), or 90 degrees.
ViewAngles displayViewAngles(int32_t width, int32_t height, const MonitorPhysicalSize* size,
                             const Settings& settings) {
    // A display record without a desktop area (the native placeholder) would
    // make every angle undefined; it is measured as one pixel instead.
    ViewPlacement placement;
    placement.width = std::max(width, 1);
    placement.height = std::max(height, 1);
    placement.primary = true;
    // Zero stands for an unknown size. A monitor 600 mm wide with 1920 pixels gives 0.3125 mm per
    // pixel.
    placement.mmPerPixel = size != nullptr ? size->widthMm / static_cast<float>(placement.width) : 0.0f;
    const LayoutAngles angles = settings.FovMode == 0 ? LayoutAngles::PhysicalSize : LayoutAngles::Manual;
    // ZoomOut is stored in tenths, so 10 is passed on as 1.0.
    const PanoramaLayout layout =
        buildPanoramaLayout({placement}, static_cast<float>(settings.Fov), LayoutArrangement::Panorama,
                            angles, static_cast<float>(settings.ZoomOut) * 0.1f);
    ViewAngles out;
    // Taken from the finished layout and not from FovMode, so the report tells what was used
    // rather than what was asked for.
    out.trueSize = layout.physical;
    if (!layout.views.empty()) {
        const PanoramaView& v = layout.views.front();
        out.horizontalDegrees = 2.0f * std::atan(v.halfWidth) * kDegreesPerRadian;
        // The view may sit above or below eye level, so the angles of its two edges are subtracted
        // instead of doubling one half: centreY 0.2 and halfHeight 0.5 give atan(0.7) -
        // atan(-0.3), about 51.7 degrees.
        out.verticalDegrees =
            (std::atan(v.centreY + v.halfHeight) - std::atan(v.centreY - v.halfHeight)) * kDegreesPerRadian;
    }
    return out;
}

DiagnosticsAdapter describeAdapter(const AdapterInfo& adapter) {
    DiagnosticsAdapter out;
    out.name = adapter.name;
    out.gpuKey = formatGpuKey(adapter);
    out.driver = formatDriverVersion(adapter);
    out.isSoftware = adapter.isSoftware;
    const AdapterHandle& handle = adapter.adapter;
    // The identity is already filled in, so each early return still lists the adapter, with
    // `probed` false and no rows.
    if (!adapter.d3d12Capable || handle.instance == nullptr || handle.device == VK_NULL_HANDLE) {
        return out;
    }
    // The features are read from a device that really could be created, so a
    // driver that refuses one shows as unsupported.
    GpuDevice device;
    if (createGpuDevice(handle.instance, handle.device, device) != VK_SUCCESS) {
        destroyGpuDevice(device);
        return out;
    }
    AdapterReport report;
    probeFeatures(device.facts, handle.instance.get(), handle.device, adapter, report);
    // The rows below are built from `report` alone, so the device can go first.
    destroyGpuDevice(device);
    out.probed = true;
    out.rows = adapterReportLines(report);
    return out;
}

DiagnosticsFacts gatherDiagnosticsFacts() {
    DiagnosticsFacts f;
    f.version = VL_PROGRAM_VERSION;
    f.executablePath = modulePath();
    f.cpuBrand = cpuInfo().brand;
    f.cpuFeatures = cpuFeatureReport();
    f.topology = cpuTopology();
    f.sparkKernel = sparkKernel();
    const Settings settings = settingsForDiagnostics();
    f.workerThreads = workerPool(settings).workerCount;
    for (const AdapterInfo& adapter : enumerateAdapters(true)) {
        f.adapters.push_back(describeAdapter(adapter));
    }
    for (const DisplayInfo& display : enumerateDisplays()) {
        f.displays.push_back(describeDisplay(display, settings));
    }
    f.calibrations = storedCalibrations();
    f.benchmarkRecords = benchmarkRecordCount();
    f.benchmarksFolder = benchmarksFolder();
    f.settingsKeyPath = settingsKeyPath();
    f.settingsText = reportSettingsText(settings);
    f.logPath = logFilePath();
    return f;
}

std::wstring buildDiagnosticsReport() {
    return assembleDiagnosticsReport(gatherDiagnosticsFacts());
}

} // namespace vl
