/*
 * Implements construction, assignment, lookup and building for the JSON value type. The kind
 * decides which of the fields counts, and set and push change the kind when it does not suit them.
 * Copy assignment goes through move assignment, which first empties its source into a local, so
 * both work when the source sits inside the target.
 */
#include "core/json.h"

#include <cmath>

namespace vl {

JsonValue::JsonValue(bool value) : kind(JsonKind::Bool), boolValue(value) {}
JsonValue::JsonValue(int32_t value) : kind(JsonKind::Number), number(value) {}
JsonValue::JsonValue(double value) : kind(JsonKind::Number), number(value) {}
// Without this overload a string literal would convert to bool rather than to std::string, and be
// stored as true.
JsonValue::JsonValue(const char* value) : kind(JsonKind::String), text(value) {}
JsonValue::JsonValue(std::string value) : kind(JsonKind::String), text(std::move(value)) {}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : kind(other.kind), boolValue(other.boolValue), number(other.number), text(std::move(other.text)),
      elements(std::move(other.elements)), members(std::move(other.members)) {
    // A moved-from string is valid but has unspecified contents, so the source is reset
    // explicitly.
    other.kind = JsonKind::Null;
    other.boolValue = false;
    other.number = 0.0;
    other.text.clear();
    other.elements.clear();
    other.members.clear();
}

// The copy is made before anything of this value is released, because
// `other` may be one of this value's own members or elements.
JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        *this = JsonValue(other);
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        // The source may be a descendant of this value; replacing elements or members directly
        // would destroy it halfway through.
        JsonValue taken(std::move(other));
        kind = taken.kind;
        boolValue = taken.boolValue;
        number = taken.number;
        text = std::move(taken.text);
        elements = std::move(taken.elements);
        members = std::move(taken.members);
    }
    return *this;
}

JsonValue JsonValue::makeObject() {
    JsonValue value;
    value.kind = JsonKind::Object;
    return value;
}

const JsonValue& JsonValue::member(std::string_view key) const {
    static const JsonValue null;
    if (kind == JsonKind::Object) {
        for (const auto& [name, value] : members) {
            if (name == key) {
                return value;
            }
        }
    }
    return null;
}

// Strings, arrays and objects are false here, even when they are not empty.
bool JsonValue::truthy() const {
    if (kind == JsonKind::Bool) {
        return boolValue;
    }
    // NaN compares unequal to everything, so test for "not zero" explicitly.
    return kind == JsonKind::Number && !std::isnan(number) && number != 0.0;
}

// The value arrives by value, so it survives the reset below even if it was copied from inside
// this one. The returned reference lasts until members next reallocates.
JsonValue& JsonValue::set(std::string key, JsonValue value) {
    if (kind != JsonKind::Object) {
        *this = makeObject();
    }
    for (auto& [name, stored] : members) {
        if (name == key) {
            stored = std::move(value);
            return stored;
        }
    }
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

JsonValue& JsonValue::push(JsonValue value) {
    if (kind != JsonKind::Array) {
        *this = JsonValue();
        kind = JsonKind::Array;
    }
    elements.push_back(std::move(value));
    return elements.back();
}

} // namespace vl
