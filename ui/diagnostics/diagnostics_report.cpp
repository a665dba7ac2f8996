/*
 * Turns a DiagnosticsFacts value into the text of the report without asking the machine anything.
 * assembleDiagnosticsReport lets the append helpers add their sections, each with its own heading,
 * to one string in a fixed order. It normalises the line ends last, because the settings text
 * arrives with bare line feeds. UTF-8 facts are widened as they are added, and
 * diagnosticsFileBytes turns the finished text back into UTF-8.
 */
#include "ui/diagnostics/diagnostics_report.h"

#include "core/c_number.h"
#include "core/text.h"

#include <cmath>

namespace vl {
namespace {

constexpr double kMebibyte = 1048576.0;
constexpr double kGibibyte = 1073741824.0;
// One inch is 25.4 mm, so this is 1 / 25.4.
constexpr float kInchesPerMm = 0.03937008f;

// Numbers in the C locale whatever the process locale is.
std::wstring fixed(double value, int decimals) {
    return toWide(formatFixed(value, decimals));
}

std::wstring decimal(int64_t value) {
    return std::to_wstring(value);
}

std::wstring coreText(const CpuTopology& t) {
    // Only a hybrid processor shows the split, as in "14 cores (6 P + 8 E, hybrid)"; others show
    // just the total.
    if (t.hybrid) {
        return decimal(t.physicalCores) + L" cores (" + decimal(t.performanceCores) + L" P + " +
               decimal(t.efficiencyCores) + L" E, hybrid)";
    }
    return decimal(t.physicalCores) + L" cores";
}

// L2 is given per core but L3 as the sum over all its caches. The units are binary: 1310720 bytes
// of L2 print as 1.25 MB.
std::wstring topologyLine(const CpuTopology& t) {
    return decimal(t.logicalProcessors) + L" logical / " + coreText(t) + L", " + decimal(t.processorGroups) +
           L" group" + pluralSuffix(t.processorGroups) + L", " + decimal(t.numaNodes) + L" NUMA node" +
           pluralSuffix(t.numaNodes) + L", L2 " +
           fixed(static_cast<double>(t.l2BytesPerCore) / kMebibyte, 2) + L" MB/core, L3 " +
           fixed(static_cast<double>(t.l3TotalBytes) / kMebibyte, 1) + L" MB in " + decimal(t.l3CacheCount) +
           L" cache" + pluralSuffix(t.l3CacheCount) + L", RAM " +
           fixed(static_cast<double>(t.totalMemory) / kGibibyte, 1) + L" GB (" +
           fixed(static_cast<double>(t.availableMemory) / kGibibyte, 1) + L" GB free)";
}

void appendProcessor(std::wstring& out, const DiagnosticsFacts& f) {
    out += L"== CPU ==\r\n";
    out += toWide(f.cpuBrand);
    out += L"\r\nInstruction sets: ";
    out += toWide(f.cpuFeatures);
    out += L"\r\n";
    out += topologyLine(f.topology);
    out += L"\r\n";
    out += L"Spark kernel in use: ";
    out += toWide(sparkKernelName(f.sparkKernel));
    out += L" (fastest measured on this CPU)\r\n";
    out += L"Worker threads: " + decimal(f.workerThreads) + L" (+ the render thread)\r\n";
    // The shift divides bytes by 1048576 and drops the remainder, so 17179869184 bytes print as
    // 16384 MB; the topology line gives the same amounts in GB.
    out += L"Memory: " + std::to_wstring(f.topology.totalMemory >> 20) + L" MB total, " +
           std::to_wstring(f.topology.availableMemory >> 20) + L" MB available\r\n\r\n";
}

void appendAdapters(std::wstring& out, const std::vector<DiagnosticsAdapter>& adapters) {
    out += L"== Graphics adapters (Vulkan) ==\r\n";
    for (const DiagnosticsAdapter& a : adapters) {
        out += L"* " + a.name + L"  [" + toWide(a.gpuKey) + L"]  driver " + a.driver;
        if (a.isSoftware) {
            out += L"  (software)";
        }
        out += L"\r\n";
        // describeAdapter leaves `probed` false both for an adapter that is not capable and for
        // one whose device could not be created; there are no rows to print then.
        if (!a.probed) {
            out += L"    no Vulkan support\r\n";
            continue;
        }
        for (const auto& [label, value] : a.rows) {
            out += L"    " + label + L": " + value + L"\r\n";
        }
    }
}

std::wstring physicalSizeText(const DiagnosticsDisplay& d) {
    if (!d.sizeReported) {
        return L"    physical size not reported";
    }
    const float w = d.size.widthMm;
    const float h = d.size.heightMm;
    // Pythagoras in millimetres, then inches: 597 x 336 mm has a diagonal of about 685 mm, printed
    // as 27.0.
    const float diagonalInches = std::sqrt(w * w + h * h) * kInchesPerMm;
    const std::wstring name = d.size.monitorName.empty() ? std::wstring(L"monitor") : d.size.monitorName;
    return L"    " + name + L", " + fixed(w, 0) + L" x " + fixed(h, 0) + L" mm (" + fixed(diagonalInches, 1) +
           L"\" diagonal)";
}

void appendDisplays(std::wstring& out, const std::vector<DiagnosticsDisplay>& displays) {
    out += L"\r\n== Displays ==\r\n";
    for (const DiagnosticsDisplay& d : displays) {
        const DisplayInfo& i = d.display;
        out += L"* " + i.deviceName;
        if (i.primary) {
            out += L" (primary)";
        }
        // The edges are widened to 64 bits before the subtraction, so extreme coordinates cannot
        // overflow it.
        out += L" on " + i.adapterName + L": " +
               decimal(static_cast<int64_t>(i.desktopRect.right) - i.desktopRect.left) + L"x" +
               decimal(static_cast<int64_t>(i.desktopRect.bottom) - i.desktopRect.top) + L" @ " +
               decimal(i.refreshHz) + L" Hz, " + decimal(i.bitsPerColor) + L" bpc, HDR " +
               (i.hdr ? L"on" : L"off") + L", peak " + fixed(i.maxLuminance, 0) + L" nits, full-frame " +
               fixed(i.maxFullFrameLuminance, 0) + L" nits, SDR white " + fixed(i.sdrWhiteNits, 0) +
               L" nits\r\n";
        // This text has no line end of its own; the field of view continues the same line and
        // closes it.
        out += physicalSizeText(d);
        out += L"; field of view " + fixed(d.angles.horizontalDegrees, 1) + L" x " +
               fixed(d.angles.verticalDegrees, 1) + L" degrees (" +
               (d.angles.trueSize ? L"true size" : L"manual") + L")\r\n";
    }
}

void appendCalibrations(std::wstring& out, const std::vector<CalibrationEntry>& entries) {
    out += L"\r\n== Calibration ==\r\n";
    // The heading is written before this check, so the section appears even without entries.
    if (entries.empty()) {
        out += L"none yet (the first screensaver run calibrates automatically)\r\n";
        return;
    }
    for (const CalibrationEntry& e : entries) {
        // Each entry takes one line with two budgets, the first for 60 and the second for the
        // entry's own target rate, as in "budget@60 50000, @144 20000".
        out += toWide(e.timestamp) + L"  " + toWide(e.gpuName) + L"  driver " + toWide(e.driver) + L"  " +
               decimal(e.width) + L"x" + decimal(e.height) + L"  budget@60 " + decimal(e.particles60) +
               L", @" + decimal(e.targetFps) + L" " + decimal(e.particlesTarget) + L"\r\n";
    }
}

} // namespace

const wchar_t* pluralSuffix(int64_t count) {
    return count == 1 ? L"" : L"s";
}

std::wstring withCrLfLineEnds(const std::wstring& text) {
    std::wstring out;
    // The extra sixteenth leaves room for the added carriage returns; a text with shorter lines
    // merely makes the string grow.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Looks back in the source text, not in `out`, and tests i == 0 first so that it never
        // reads before the start. "a LF b CR LF" becomes "a CR LF b CR LF", and a text that
        // already has the pairs passes unchanged.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) {
            out += L'\r';
        }
        out += text[i];
    }
    return out;
}

std::wstring assembleDiagnosticsReport(const DiagnosticsFacts& f) {
    std::wstring out = L"Velarion " + toWide(f.version) + L" - diagnostics\r\n";
    out += L"Executable: " + f.executablePath + L"\r\n\r\n";
    // This section ends with a blank line while the displays, calibration and later parts begin
    // with one, so moving a section changes the spacing around it.
    appendProcessor(out, f);
    appendAdapters(out, f.adapters);
    appendDisplays(out, f.displays);
    appendCalibrations(out, f.calibrations);
    out += L"\r\nBenchmark records: " + std::to_wstring(f.benchmarkRecords) + L" in " + f.benchmarksFolder +
           L"\r\n";
    out += L"\r\n== Settings (HKCU\\" + f.settingsKeyPath + L") ==\r\n";
    out += toWide(f.settingsText);
    out += L"\r\nLog: " + f.logPath + L"\r\n";
    return withCrLfLineEnds(out);
}

std::string diagnosticsFileBytes(const std::wstring& report) {
    // The three leading bytes are the UTF-8 byte order mark, by which an editor can recognise the
    // encoding.
    return "\xEF\xBB\xBF" + toNarrow(report);
}

} // namespace vl
