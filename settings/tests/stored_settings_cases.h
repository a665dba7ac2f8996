/*
 * Builds stored registry keys together with the settings record each must produce. Every case
 * lists raw values, assembled by dword, raw and asciiText, and a function that edits a default
 * record into the expected one, so a case states only what differs from the defaults. The cases
 * cover migrations chosen by the stored revision, numbers outside their range, values of the wrong
 * type or size, and adapter names around the length limits.
 */
#pragma once
// Stored keys and the record each must load as. Shared by the portable test
// (a map stands in for the key) and the Windows test (a real registry key).

#include "settings/settings.h"
#include "settings/stored_settings.h"

#include <string>
#include <vector>

namespace vl {

struct StoredEntry {
    std::wstring name;
    StoredValue value;
};

struct StoredSettingsCase {
    const char* name;
    std::vector<StoredEntry> stored;
    // A plain function pointer, so the lambdas given here can't capture anything.
    void (*expect)(Settings& defaults); // turns the defaults into the expected record
};

// Lowest byte first: 400 is 0x190 and gives the bytes 90 01 00 00.
inline StoredValue dword(uint32_t value) {
    return {kStoredTypeDword,
            {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
             static_cast<uint8_t>(value >> 24)}};
}

// Type and bytes are not checked against each other, which lets a case pair the DWORD type with
// only two bytes.
inline StoredValue raw(uint32_t type, std::vector<uint8_t> bytes) {
    return {type, std::move(bytes)};
}

// UTF-16 of ASCII text, with or without the terminating NUL.
inline StoredValue asciiText(const std::string& text, uint32_t type = kStoredTypeString,
                             bool terminated = true) {
    StoredValue value{type, {}};
    // Goes by the string's length, so an embedded NUL is kept. A zero high byte is right for ASCII
    // only.
    for (const char c : text) {
        value.bytes.push_back(static_cast<uint8_t>(c));
        value.bytes.push_back(0);
    }
    // The terminator takes two bytes: 599 characters with it and 600 without it both fill 1200
    // bytes, yet only the first may load.
    if (terminated) {
        value.bytes.insert(value.bytes.end(), {0, 0});
    }
    return value;
}

inline std::vector<StoredSettingsCase> storedSettingsCases() {
    const auto revision = [](uint32_t r) { return StoredEntry{L"SettingsRevision", dword(r)}; };
    // Three values that migrations touch, plus Intensity, which must come through unchanged at
    // each revision.
    const std::vector<StoredEntry> oldValues = {
        {L"Type.Waterfall.Enabled", dword(1)},
        {L"GroundEffects", dword(1)},
        {L"SkyStarBrightness", dword(400)},
        {L"Intensity", dword(30)},
    };
    const auto with = [&](std::vector<StoredEntry> extra) {
        std::vector<StoredEntry> all = oldValues;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // Below revision 2 all three steps apply: the waterfall and ground effects are switched off,
    // and the brightness is divided by four, 400 to 100.
    const auto migratedAll = [](Settings& s) {
        s.Intensity = 30;
        s.types[kWaterfallType].Enabled = 0;
        s.GroundEffects = 0;
        s.SkyStarBrightness = 100;
    };
    // After the division by four, brightness is held between 25 and 800: 60 gives 15 and rises to
    // 25, 4000 gives 1000 and drops to 800, and 0xFFFFFF9C is -100 and rises to 25.
    return {
        {"no revision: every migration", oldValues, migratedAll},
        {"revision 0: every migration", with({revision(0)}), migratedAll},
        {"revision 1: every migration", with({revision(1)}), migratedAll},
        {"revision as text counts as 1", with({{L"SettingsRevision", asciiText("4")}}), migratedAll},
        {"revision 2 keeps the waterfall", with({revision(2)}),
         [](Settings& s) {
             s.Intensity = 30;
             // The waterfall is switched off only below revision 2, so the stored 1 survives here.
             s.types[kWaterfallType].Enabled = 1;
             s.GroundEffects = 0;
             s.SkyStarBrightness = 100;
         }},
        {"revision 3 only rescales the brightness", with({revision(3)}),
         [](Settings& s) {
             s.Intensity = 30;
             s.types[kWaterfallType].Enabled = 1;
             // Ground effects are switched off only below revision 3.
             s.GroundEffects = 1;
             s.SkyStarBrightness = 100;
         }},
        {"revision 4 migrates nothing", with({revision(4)}),
         [](Settings& s) {
             s.Intensity = 30;
             s.types[kWaterfallType].Enabled = 1;
             s.GroundEffects = 1;
             // Revision 4 already uses the new scale, so 400 stays 400.
             s.SkyStarBrightness = 400;
         }},
        {"a later revision migrates nothing", with({revision(0xFFFFFFFFu)}),
         [](Settings& s) {
             // The revision 0xFFFFFFFF has to be compared as unsigned; as a signed number it would
             // be -1 and run every migration.
             s.Intensity = 30;
             s.types[kWaterfallType].Enabled = 1;
             s.GroundEffects = 1;
             s.SkyStarBrightness = 400;
         }},
        {"brightness 60 rises to 25",
         {revision(3), {L"SkyStarBrightness", dword(60)}},
         [](Settings& s) { s.SkyStarBrightness = 25; }},
        {"brightness 4000 becomes 1000, clamped",
         {revision(3), {L"SkyStarBrightness", dword(4000)}},
         [](Settings& s) { s.SkyStarBrightness = 800; }},
        {"negative brightness rises to 25",
         {revision(3), {L"SkyStarBrightness", dword(0xFFFFFF9Cu)}},
         [](Settings& s) { s.SkyStarBrightness = 25; }},
        {"no stored brightness keeps the default",
         {revision(3), {L"Bloom", dword(50)}},
         [](Settings& s) { s.Bloom = 50; }},
        {"brightness of the wrong type keeps the default",
         {revision(3), {L"SkyStarBrightness", asciiText("400")}},
         [](Settings&) {}},
        {"two's complement and clamping",
         {revision(4), {L"Exposure", dword(4294967291u)}, {L"Seed", dword(2147483648u)}},
         [](Settings& s) {
             // 4294967291 is 2^32 - 5, the bit pattern of -5.
             s.Exposure = -5;
             // 2147483648 is the bit pattern of the lowest int32_t, which is clamped up to 0.
             s.Seed = 0;
         }},
        {"wrong value types keep the default",
         {revision(4),
          {L"Quality", asciiText("3")},
          {L"Intensity", raw(kStoredTypeBinary, {10, 0, 0, 0})},
          {L"Volume", raw(11 /* REG_QWORD */, {10, 0, 0, 0, 0, 0, 0, 0})},
          {L"Grain", raw(kStoredTypeDword, {10, 0})},
          {L"Vignette", raw(5 /* REG_DWORD_BIG_ENDIAN */, {0, 0, 0, 10})},
          {L"Adapter", asciiText("Card", kStoredTypeExpandString)},
          {L"Glare", dword(40)}},
         [](Settings& s) { s.Glare = 40; }},
        {"a 700-character adapter does not fit",
         {revision(4), {L"Adapter", asciiText(std::string(700, 'x'))}},
         [](Settings&) {}},
        {"600 characters leave no room for the terminator",
         {revision(4), {L"Adapter", asciiText(std::string(600, 'x'), kStoredTypeString, false)}},
         [](Settings&) {}},
        {"599 characters fit and are cut to 256",
         {revision(4), {L"Adapter", asciiText(std::string(599, 'x'))}},
         [](Settings& s) { s.Adapter = std::wstring(256, L'x'); }},
        {"300 characters are cut to 256",
         {revision(4), {L"Adapter", asciiText(std::string(300, 'y'))}},
         [](Settings& s) { s.Adapter = std::wstring(256, L'y'); }},
        {"an unterminated adapter name",
         {revision(4), {L"Adapter", asciiText("Card", kStoredTypeString, false)}},
         [](Settings& s) { s.Adapter = L"Card"; }},
        {"an adapter name ends at its first NUL",
         {revision(4), {L"Adapter", asciiText(std::string("ab\0cd", 5))}},
         [](Settings& s) { s.Adapter = L"ab"; }},
        {"an empty adapter name", {revision(4), {L"Adapter", asciiText("")}}, [](Settings&) {}},
        {"an existing key without values", {}, [](Settings&) {}},
    };
}

} // namespace vl
