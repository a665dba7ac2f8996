#pragma once
// The program's JSON document model: one value type holding null, a bool, a
// number, a string, an array or an object whose members keep their insertion
// order (so files are written in a fixed, readable order). Strings are UTF-8
// bytes. Values are plain data; a value is owned by one thread at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl {

enum class JsonKind : int32_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

struct JsonValue {
    JsonKind kind = JsonKind::Null;
    bool boolValue = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> elements;
    std::vector<std::pair<std::string, JsonValue>> members;

    JsonValue() = default;
    JsonValue(bool value);
    JsonValue(int32_t value);
    JsonValue(double value);
    JsonValue(const char* value);
    JsonValue(std::string value);

    JsonValue(const JsonValue&) = default;
    // Deep copy; the source may live inside this value (v = v.member("a")).
    JsonValue& operator=(const JsonValue& other);
    // Moves leave the source Null and empty.
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(JsonValue&& other) noexcept;

    static JsonValue makeObject();

    // The first member named `key` of an Object; otherwise a shared Null, so
    // lookups chain without checks.
    const JsonValue& member(std::string_view key) const;
    bool truthy() const;

    // Turns a non-Object into an empty Object first; an existing key keeps its
    // position and takes the new value.
    JsonValue& set(std::string key, JsonValue value);
    // Turns a non-Array into an empty Array first.
    JsonValue& push(JsonValue value);

    // On failure `value` is untouched and `error` (when given) holds the first
    // error followed by " at offset " and the byte offset.
    static bool parse(std::string_view text, JsonValue& value, std::string* error);
    // Indent 0 or less writes compact text; no line feed ends the text.
    void write(std::string& out, int indent, int depth) const;
    // Indented by two spaces: the form of every JSON file the program writes.
    std::string dump() const;
};

} // namespace vl
