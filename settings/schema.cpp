/*
 * Builds the list that describes the settings: key, texts, dialog page, range, default and a
 * function that finds the field in a settings record. The list is made on first use and then
 * shared. Fields are reached through it: look a key up and use the descriptor's accessor, or walk
 * the whole list as the clamping does. The order of the adding calls is part of the result,
 * because a descriptor's position is the schema index from which the dialog's control ids are
 * computed.
 */
#include "settings/schema.h"

#include "settings/firework_types.h"

#include <initializer_list>

namespace vl {
namespace {

// One accessor per field, made by instantiation instead of by hand.
template <int32_t Settings::*Field> int32_t& field(Settings& settings, int32_t) {
    // The field is a template argument, so each instance is a plain function with the same
    // signature and fits an accessor pointer. The index is ignored, which is why -1 does no harm
    // here. Only int32_t members fit, so switches and choices are int32_t in the record too.
    return settings.*Field;
}

template <int32_t TypeParameters::*Field> int32_t& typeField(Settings& settings, int32_t typeIndex) {
    // Here the index counts: -1 would become a huge size_t, far outside the types, so a descriptor
    // with this accessor needs a real type index.
    return settings.types[static_cast<size_t>(typeIndex)].*Field;
}

std::wstring& adapterField(Settings& settings) {
    return settings.Adapter;
}

// Appends descriptors whose defaults are read from a default record, so the
// schema and the record's initialisers can never disagree.
struct SchemaBuilder {
    Settings defaults;
    // The position in this list is the schema index. A dialog row takes four control ids from it,
    // so inserting a setting shifts the ids of those after it: index 28 starts at 3000 + 4 x 28 =
    // 3112.
    std::vector<SettingDescriptor> descriptors;

    // Fills what the integer kinds share and returns the new element for the caller to finish. The
    // reference points into the vector and can dangle after the next addition, so finish one
    // descriptor before adding another. Minimum and maximum are not set here.
    SettingDescriptor& add(const char* key, const wchar_t* label, int32_t page, SettingKind kind,
                           IntSettingAccessor accessor, const wchar_t* help, int32_t typeIndex = -1) {
        SettingDescriptor& d = descriptors.emplace_back();
        d.key = key;
        d.label = label;
        d.help = help;
        d.kind = kind;
        d.page = page;
        d.typeIndex = typeIndex;
        d.intAccessor = accessor;
        // Reads the default through the same accessor that later reaches the live value. A type
        // setting gets its own type's default, so types can differ; for the other settings the 0
        // is a dummy that their accessor ignores.
        d.defaultValue = accessor(defaults, typeIndex < 0 ? 0 : typeIndex);
        return d;
    }

    // Leaves the range as the descriptor initialises it; clampSettings applies that range to
    // switches too.
    SettingDescriptor& addBool(const char* key, const wchar_t* label, int32_t page,
                               IntSettingAccessor accessor, const wchar_t* help = L"") {
        return add(key, label, page, SettingKind::Bool, accessor, help);
    }

    SettingDescriptor& addInt(const char* key, const wchar_t* label, int32_t page, int32_t minimum,
                              int32_t maximum, const wchar_t* unit, IntSettingAccessor accessor,
                              const wchar_t* help = L"") {
        SettingDescriptor& d = add(key, label, page, SettingKind::Int, accessor, help);
        d.minimum = minimum;
        d.maximum = maximum;
        d.unit = unit;
        return d;
    }

    // The setting's value is a position in this list, counted from 0, so the order is part of the
    // stored format: a choice inserted in the middle changes what saved values mean. Six choices
    // give a maximum of 5.
    SettingDescriptor& addChoice(const char* key, const wchar_t* label, int32_t page,
                                 std::initializer_list<const wchar_t*> choices, IntSettingAccessor accessor,
                                 const wchar_t* help = L"") {
        SettingDescriptor& d = add(key, label, page, SettingKind::Choice, accessor, help);
        d.choices.assign(choices.begin(), choices.end());
        d.maximum = static_cast<int32_t>(choices.size()) - 1;
        return d;
    }

    // A text setting gets no range, default or integer accessor, so code that walks the schema
    // must test the kind before calling settingInt. The accessor is fixed to the adapter's field;
    // a second text setting needs one of its own.
    void addString(const char* key, const wchar_t* label, int32_t page) {
        SettingDescriptor& d = descriptors.emplace_back();
        d.key = key;
        d.label = label;
        d.kind = SettingKind::String;
        d.page = page;
        d.stringAccessor = &adapterField;
    }
};

// Pages 0 (quality) and 1 (performance); AsyncCompute sits on no page.
void addQualityAndPerformanceSettings(SchemaBuilder& b) {
    b.addChoice("Quality", L"Visual quality", 0,
                {L"Automatic", L"Low", L"Medium", L"High", L"Ultra", L"Maximum"}, &field<&Settings::Quality>,
                L"Automatic picks the highest quality the calibrated hardware sustains.");
    b.addChoice("Profile", L"Performance profile", 0,
                {L"Automatic", L"Smooth frame rate", L"Maximum visual quality",
                 L"Maximum hardware performance", L"Power saver"},
                &field<&Settings::Profile>,
                L"Maximum hardware performance removes frame caps and scales the show up until the CPU or "
                L"GPU is the limit.");
    b.addBool("AdaptiveQuality", L"Adapt quality to measured frame times", 0,
              &field<&Settings::AdaptiveQuality>);
    // The stored number is the position, not the rate: 3 stands for 60 frames per second. A raw 60
    // would be clamped to 8, which is Unlimited.
    b.addChoice(
        "FrameRate", L"Frame-rate target", 1,
        {L"Automatic", L"Display refresh rate", L"30", L"60", L"120", L"144", L"165", L"240", L"Unlimited"},
        &field<&Settings::FrameRate>);
    b.addBool("VSync", L"Synchronise with the display (no tearing)", 1, &field<&Settings::VSync>);
    b.addBool("GpuAcceleration", L"Use GPU acceleration", 1, &field<&Settings::GpuAcceleration>,
              L"Off renders with the Windows software rasterizer (WARP) and simulates on the CPU.");
    b.addChoice("SimMode", L"Particle simulation", 1, {L"Automatic", L"GPU", L"CPU + GPU hybrid", L"CPU"},
                &field<&Settings::SimMode>,
                L"Hybrid simulates smoke on the CPU cores and sparks on the GPU.");
    b.addChoice("CpuMode", L"CPU worker threads", 1,
                {L"Automatic", L"Balanced", L"Maximum performance", L"Custom limit"},
                &field<&Settings::CpuMode>);
    // Unlike the two limits after it, this one has no 0 for automatic; that choice sits in
    // CpuMode.
    b.addInt("WorkerThreads", L"Custom worker-thread limit", 1, 1, 256, L"threads",
             &field<&Settings::WorkerThreads>);
    b.addInt("MaxParticlesK", L"Maximum active particles (0 = automatic)", 1, 0, 16000, L"thousand",
             &field<&Settings::MaxParticlesK>);
    b.addInt("MaxFireworks", L"Maximum simultaneous fireworks (0 = automatic)", 1, 0, 400, L"",
             &field<&Settings::MaxFireworks>);
    // Although it sits on no page, it is a full member of the schema: findSetting finds it and
    // clampSettings limits it to at most 2.
    b.addChoice("AsyncCompute", L"Asynchronous compute", 10,
                {L"Automatic (if measured faster)", L"Off", L"On"}, &field<&Settings::AsyncCompute>);
    b.addInt("RenderScale", L"Render resolution (0 = automatic)", 1, 0, 100, L"%",
             &field<&Settings::RenderScale>);
}

// Page 2: the show as a whole.
void addFireworkSettings(SchemaBuilder& b) {
    b.addInt("Intensity", L"Show intensity", 2, 0, 100, L"", &field<&Settings::Intensity>);
    b.addInt("Frequency", L"Launch frequency", 2, 10, 300, L"%", &field<&Settings::Frequency>);
    b.addInt("AverageSize", L"Average size", 2, 25, 200, L"%", &field<&Settings::AverageSize>);
    b.addInt("MaximumSize", L"Maximum size", 2, 25, 150, L"%", &field<&Settings::MaximumSize>);
    b.addInt("AverageHeight", L"Average burst height", 2, 40, 180, L"%", &field<&Settings::AverageHeight>);
    b.addInt("HeightVariation", L"Height variation", 2, 0, 100, L"", &field<&Settings::HeightVariation>);
    b.addInt("WindStrength", L"Wind strength", 2, 0, 100, L"", &field<&Settings::WindStrength>);
    // Ends at 359 because 360 would repeat 0. Clamping does not wrap: 360 becomes 359 and -90
    // becomes 0, not 270, so bring an angle into range before storing it.
    b.addInt("WindDirection", L"Wind direction", 2, 0, 359, L"\u00B0", &field<&Settings::WindDirection>,
             L"0\u00B0 blows away from you, 90\u00B0 to the right, 270\u00B0 to the left.");
    b.addInt("Randomness", L"Randomness", 2, 0, 100, L"", &field<&Settings::Randomness>);
    b.addInt("FinaleFrequency", L"Finale frequency", 2, 0, 100, L"", &field<&Settings::FinaleFrequency>);
    b.addChoice("Palette", L"Colour palette", 2,
                {L"Natural mix", L"Classic", L"Warm", L"Cool", L"Red, white and blue", L"Pastel",
                 L"Gold and silver", L"Rainbow"},
                &field<&Settings::Palette>);
    b.addInt("SmokeAmount", L"Amount of smoke", 2, 0, 200, L"%", &field<&Settings::SmokeAmount>);
    b.addInt("SparkTrails", L"Amount of spark trails", 2, 0, 200, L"%", &field<&Settings::SparkTrails>);
    b.addBool("GroundEffects", L"Ground effects (mines, fans, candles, waterfalls)", 2,
              &field<&Settings::GroundEffects>);
    // The maximum is the largest int32_t, so clamping can only change a negative seed, and it
    // makes that 0, a new show every time.
    b.addInt("Seed", L"Random seed (0 = a new show every time)", 2, 0, 2147483647, L"",
             &field<&Settings::Seed>);
}

// Page 4: effects.
void addEffectSettings(SchemaBuilder& b) {
    b.addBool("FxTrails", L"Spark trails", 4, &field<&Settings::FxTrails>);
    b.addBool("FxGlitter", L"Glitter", 4, &field<&Settings::FxGlitter>);
    b.addBool("FxCrackle", L"Crackle", 4, &field<&Settings::FxCrackle>);
    b.addBool("FxStrobe", L"Strobing stars", 4, &field<&Settings::FxStrobe>);
    b.addBool("FxSplits", L"Crossettes and delayed secondary bursts", 4, &field<&Settings::FxSplits>);
    b.addBool("FxFlicker", L"Star flicker", 4, &field<&Settings::FxFlicker>);
    b.addBool("FxColorChange", L"Colour-changing stars", 4, &field<&Settings::FxColorChange>);
    b.addBool("FxSmoke", L"Smoke", 4, &field<&Settings::FxSmoke>);
    b.addBool("FxRisingTails", L"Rising tails on shells", 4, &field<&Settings::FxRisingTails>);
    b.addBool("FxBreakFlash", L"Break flashes", 4, &field<&Settings::FxBreakFlash>);
    b.addBool("FxSmokeLighting", L"Smoke lit by the fireworks", 4, &field<&Settings::FxSmokeLighting>);
    b.addInt("MotionStreaks", L"Motion streak length", 4, 0, 300, L"%", &field<&Settings::MotionStreaks>);
    b.addInt("LongExposure", L"Long-exposure trails", 4, 0, 100, L"", &field<&Settings::LongExposure>);
    b.addInt("FlickerAmount", L"Flicker amount", 4, 0, 200, L"%", &field<&Settings::FlickerAmount>);
}

// Page 5: presentation.
void addPresentationSettings(SchemaBuilder& b) {
    b.addChoice("Background", L"Background", 5, {L"Completely black", L"Night sky"},
                &field<&Settings::Background>);
    b.addBool("Stars", L"Stars in the sky", 5, &field<&Settings::Stars>);
    b.addInt("StarDensity", L"Star density", 5, 0, 100, L"", &field<&Settings::StarDensity>);
    b.addBool("Horizon", L"Distant horizon glow", 5, &field<&Settings::Horizon>);
    b.addChoice("Ground", L"Ground silhouette", 5, {L"None", L"Hills", L"Tree line", L"City skyline"},
                &field<&Settings::Ground>);
    b.addBool("Water", L"Water reflection", 5, &field<&Settings::Water>);
    b.addInt("Bloom", L"Bloom intensity", 5, 0, 300, L"%", &field<&Settings::Bloom>);
    b.addInt("Glare", L"Camera glare", 5, 0, 100, L"", &field<&Settings::Glare>);
    b.addBool("LensEffects", L"Lens ghosts (reflections of bright bursts)", 5,
              &field<&Settings::LensEffects>);
    // Counts tenths, as the unit says, without setting decimals: 30 means 3 EV.
    b.addInt("Exposure", L"Exposure", 5, -30, 30, L"EV/10", &field<&Settings::Exposure>);
    b.addBool("AutoExposure", L"Automatic exposure (dims briefly for huge flashes)", 5,
              &field<&Settings::AutoExposure>);
    b.addChoice("Hdr", L"HDR output", 5, {L"Automatic (when Windows HDR is on)", L"Off", L"On"},
                &field<&Settings::Hdr>);
    b.addInt("HdrPeakNits", L"HDR peak brightness (0 = from the display)", 5, 0, 10000, L"nits",
             &field<&Settings::HdrPeakNits>);
}

// Pages 6 (view) and 7 (night sky), with the manual view settings after the sky.
void addViewAndSkySettings(SchemaBuilder& b) {
    b.addChoice(
        "FovMode", L"Field of view", 6, {L"True size (from the screen's physical size)", L"Manual"},
        &field<&Settings::FovMode>,
        L"True size: each screen shows an angle in proportion to its physical size, scaled so a 49-inch "
        L"Odyssey G9 shows 68.6 x 19.1 degrees (as seen from the centre of its curve). A smaller screen is a "
        L"smaller window onto the same sky. Screens that do not report their size use the manual angle.");
    // The integer holds ten times the value: 10 to 20 with one decimal is 1.0 to 2.0. Decimals are
    // set through the reference that addInt returns; range and clamping keep working on the
    // integer.
    b.addInt("ZoomOut", L"Zoom out (true size)", 6, 10, 20, L"x", &field<&Settings::ZoomOut>,
             L"1.0 shows the sky at its true size. Higher values zoom out to show more of it: 2.0 shows "
             L"twice as many degrees across and up, and everything, fireworks included, looks half as big.")
        .decimals = 1;
    b.addBool("Compass", L"Compass along the bottom", 6, &field<&Settings::Compass>,
              L"Directions and degrees below the horizon: 0 north, 90 east, 180 south, 270 west.");
    b.addBool("RealSky", L"Real night sky (stars, planets and Moon for your place and time)", 7,
              &field<&Settings::RealSky>);
    // Held in ten-thousandths of a degree: 51.48 is 514800 and the pole is 900000. Longitude uses
    // the same scale, so -0.13 is -1300.
    b.addInt("Latitude", L"Latitude (north positive)", 7, -900000, 900000, L"\u00B0",
             &field<&Settings::Latitude>, L"Decimal degrees, for example 51.48.")
        .decimals = 4;
    b.addInt("Longitude", L"Longitude (east positive)", 7, -1800000, 1800000, L"\u00B0",
             &field<&Settings::Longitude>,
             L"Decimal degrees; the Americas are negative (for example -0.13 is just west of Greenwich).")
        .decimals = 4;
    b.addInt("ViewAzimuth", L"Screen faces (180 = south)", 7, 0, 359, L"\u00B0",
             &field<&Settings::ViewAzimuth>, L"0 north, 90 east, 180 south, 270 west.");
    b.addChoice("SkyTime", L"Sky time", 7,
                {L"Tonight (from dusk)", L"Now (always dark, as if there were no Sun)"},
                &field<&Settings::SkyTime>,
                L"Now: what is up right now, on a dark sky. Tonight: from dusk. It turns with the clock.");
    // Held in tenths: 6.5 is 65, and the range is 2.0 to 8.0.
    b.addInt("LimitingMagnitude", L"Faintest stars (magnitude)", 7, 20, 80, L"",
             &field<&Settings::LimitingMagnitude>,
             L"6.5 is a dark country sky, 4 a suburb, 2.5 a city; 8 shows ~43,000 stars.")
        .decimals = 1;
    b.addInt("SkyStarBrightness", L"Star brightness (100% = normal)", 7, 25, 800, L"%",
             &field<&Settings::SkyStarBrightness>,
             L"Raise it for a bright room; the brightest stars stay points.");
    b.addChoice("ConstellationLines", L"Constellation lines", 7,
                {L"Off", L"The zodiac (12)", L"All 88 constellations"}, &field<&Settings::ConstellationLines>,
                L"Stick figures that stop just short of the stars.");
    b.addBool("SkyGrid", L"Sky grid (right ascension and declination)", 7, &field<&Settings::SkyGrid>,
              L"Every 20 minutes and 5 degrees (J2000); hours and tens brighter.");
    b.addBool("SkyEdgeCoordinates", L"Coordinates at the screen edges", 7,
              &field<&Settings::SkyEdgeCoordinates>,
              L"Hours and degrees where the grid lines meet the edges.");
    b.addBool("SkyMessier", L"Messier objects (M1 to M110)", 7, &field<&Settings::SkyMessier>,
              L"Faint grey, at their real size and angle, numbered.");
    b.addBool("SkyPlanets", L"Planets", 7, &field<&Settings::SkyPlanets>);
    b.addBool("SkyMoon", L"Moon (with its phase)", 7, &field<&Settings::SkyMoon>);
    b.addBool("SkyMilkyWay", L"Milky Way", 7, &field<&Settings::SkyMilkyWay>);
    // This setting and the next belong to page 6 but follow those of page 7. The page argument
    // alone decides the page; the place in the list decides the control ids, so moving them up
    // would renumber rows.
    b.addInt("Fov", L"Vertical field of view (manual)", 6, 18, 70, L"\u00B0", &field<&Settings::Fov>);
    b.addChoice("MultiMonitor", L"Several monitors", 6,
                {L"One panorama across all monitors", L"Each monitor its own view", L"Primary monitor only"},
                &field<&Settings::MultiMonitor>);
}

// The rest of page 5, pages 8 (sound) and 9 (screensaver), then the adapter of page 1.
void addLookAndSoundSettings(SchemaBuilder& b) {
    b.addChoice("ToneMapper", L"Tone mapping", 5, {L"Filmic (photographic)", L"ACES", L"Neutral"},
                &field<&Settings::ToneMapper>);
    b.addInt("Saturation", L"Colour saturation", 5, 0, 200, L"%", &field<&Settings::Saturation>);
    b.addInt("Vignette", L"Vignette", 5, 0, 100, L"", &field<&Settings::Vignette>);
    b.addInt("Grain", L"Film grain", 5, 0, 100, L"", &field<&Settings::Grain>);
    b.addBool("Sound", L"Play sound", 8, &field<&Settings::Sound>);
    b.addInt("Volume", L"Volume", 8, 0, 100, L"%", &field<&Settings::Volume>);
    b.addBool("SoundDistanceDelay", L"Delay sound by distance (speed of sound)", 8,
              &field<&Settings::SoundDistanceDelay>);
    b.addBool("CrackleSound", L"Crackle sounds", 8, &field<&Settings::CrackleSound>);
    b.addInt("MouseThreshold", L"Mouse movement that ends the screensaver", 9, 1, 200, L"px",
             &field<&Settings::MouseThreshold>);
    b.addBool("DiagnosticsOverlay", L"Show the diagnostics overlay", 9,
              &field<&Settings::DiagnosticsOverlay>);
    b.addBool("Logging", L"Write a diagnostic log", 9, &field<&Settings::Logging>);
    // Last in the schema, at index 283, so its control ids begin at 3000 + 4 x 283 = 4132.
    b.addString("Adapter", L"Graphics adapter", 1);
}

// Page 3: six settings per firework type, keyed "Type.<type key>.<field>".
void addTypeSettings(SchemaBuilder& b) {
    struct TypeField {
        const char* name;
        const wchar_t* label;
        int32_t minimum;
        int32_t maximum;
        IntSettingAccessor accessor;
    };
    // The name goes into the key and the label is what users see; they can differ, as Weight and
    // Frequency do. Only the weight can go down to 0; the others keep a minimum of 25 or 50
    // percent.
    static constexpr TypeField kFields[] = {
        {"Weight", L"Frequency", 0, 300, &typeField<&TypeParameters::Weight>},
        {"Size", L"Size", 25, 250, &typeField<&TypeParameters::Size>},
        {"Density", L"Star density", 25, 250, &typeField<&TypeParameters::Density>},
        {"Duration", L"Burn time", 50, 200, &typeField<&TypeParameters::Duration>},
        {"Speed", L"Break speed", 50, 150, &typeField<&TypeParameters::Speed>},
    };
    // Each type takes six consecutive places, Enabled first. As 28 settings come before, a type
    // starts at 28 + 6 x its index: Peony, index 1, has "Type.Peony.Enabled" at 34 and
    // "Type.Peony.Weight" at 35.
    for (const FireworkType& type : fireworkTypes()) {
        const std::string prefix = std::string("Type.") + type.key + ".";
        // Calls add directly because addBool takes no type index. The joined key is a temporary
        // that ends with the statement, so the descriptor needs a key that owns its characters.
        b.add((prefix + "Enabled").c_str(), L"Enabled", 3, SettingKind::Bool,
              &typeField<&TypeParameters::Enabled>, L"", type.index);
        for (const TypeField& f : kFields) {
            SettingDescriptor& d =
                b.add((prefix + f.name).c_str(), f.label, 3, SettingKind::Int, f.accessor, L"", type.index);
            d.minimum = f.minimum;
            d.maximum = f.maximum;
            d.unit = L"%";
        }
    }
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Folds A to Z only, whatever the locale; other bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<SettingDescriptor> buildSettingsSchema() {
    SchemaBuilder b;
    // 28 settings before the types, 33 x 6 = 198 for the types and 58 after them make 284. It only
    // saves reallocations: an outdated number leaves the result the same.
    b.descriptors.reserve(284);
    addQualityAndPerformanceSettings(b);
    addFireworkSettings(b);
    addTypeSettings(b);
    addEffectSettings(b);
    addPresentationSettings(b);
    addViewAndSkySettings(b);
    addLookAndSoundSettings(b);
    // A member of a local object is not moved out by itself; without std::move the whole list
    // would be copied.
    return std::move(b.descriptors);
}

const std::vector<SettingDescriptor>& settingsSchema() {
    // Built by the first call; calls from other threads meanwhile wait for it. The list is const
    // from then on, so pointers and references into it hold until the program's statics are
    // destroyed.
    static const std::vector<SettingDescriptor> schema = buildSettingsSchema();
    return schema;
}

// Searches from the front, so the first match wins, and "fov" finds "Fov". The result points into
// the shared list and is not the caller's to free. An unknown key gives null, which the caller
// must test.
const SettingDescriptor* findSetting(std::string_view key) {
    for (const SettingDescriptor& d : settingsSchema()) {
        if (equalsIgnoringAsciiCase(d.key, key)) {
            return &d;
        }
    }
    return nullptr;
}

// Gives the live field, so an assignment changes the record at once and without a range check;
// clampSettings brings it into range afterwards. Not for text descriptors, which are given no
// integer accessor.
int32_t& settingInt(const SettingDescriptor& descriptor, Settings& settings) {
    return descriptor.intAccessor(settings, descriptor.typeIndex);
}

int32_t settingInt(const SettingDescriptor& descriptor, const Settings& settings) {
    // The accessors only form a reference; reading through it leaves the record unchanged.
    return descriptor.intAccessor(const_cast<Settings&>(settings), descriptor.typeIndex);
}

// For text descriptors only; the integer kinds are given no string accessor.
std::wstring& settingText(const SettingDescriptor& descriptor, Settings& settings) {
    return descriptor.stringAccessor(settings);
}

const std::wstring& settingText(const SettingDescriptor& descriptor, const Settings& settings) {
    return descriptor.stringAccessor(const_cast<Settings&>(settings));
}

// Checks each value alone; relations between settings, such as average against maximum size, are
// not looked at. The result counts the settings altered: Fov at 10 becomes 18 and Bloom at 500
// becomes 300, which gives 2 if the rest is in range. A second call then gives 0.
int32_t clampSettings(Settings& settings) {
    int32_t changes = 0;
    for (const SettingDescriptor& d : settingsSchema()) {
        if (d.kind == SettingKind::String) {
            std::wstring& text = settingText(d, settings);
            if (text.size() > kMaxSettingTextLength) {
                text.resize(kMaxSettingTextLength);
                ++changes;
            }
            // The numeric check below would call an integer accessor that a text setting lacks.
            continue;
        }
        int32_t& value = settingInt(d, settings);
        if (value < d.minimum) {
            value = d.minimum;
            ++changes;
        } else if (value > d.maximum) {
            value = d.maximum;
            ++changes;
        }
    }
    return changes;
}

} // namespace vl
