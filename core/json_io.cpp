// JSON text to JsonValue and back. The reader is strict about structure,
// lenient about numbers (the C library's syntax), and reports its first error
// with the byte offset; it does not validate UTF-8.

#include "core/c_number.h"
#include "core/json.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace vl {
namespace {

// The outermost value has depth 0, so depths 0 to 200 are accepted and the parser's recursion
// stays bounded. 201 nested arrays parse if the innermost is empty; a value inside it would be at
// depth 201 and fails.
constexpr int kMaxDepth = 201;

using Members = std::vector<std::pair<std::string, JsonValue>>;

// Members as read, in file order: a repeated key keeps the position of its
// first occurrence and takes the value of its last, as set() one by one
// would, but in n log n steps, so an object of many members reads quickly.
void mergeRepeatedKeys(Members& members) {
    if (members.size() < 2) {
        return;
    }
    // Indexes are sorted instead of the members, which keeps the file order available for the
    // final pass.
    std::vector<size_t> byKey(members.size());
    std::iota(byKey.begin(), byKey.end(), size_t{0});
    // Stability matters: within a run of equal keys the indexes stay in file order, so the run's
    // first index is the first occurrence and its last index is the last one.
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&](size_t a, size_t b) { return members[a].first < members[b].first; });
    std::vector<bool> repeated(members.size(), false);
    bool anyRepeated = false;
    for (size_t run = 0; run < byKey.size();) {
        size_t end = run + 1;
        while (end < byKey.size() && members[byKey[end]].first == members[byKey[run]].first) {
            repeated[byKey[end++]] = true;
        }
        // For a:1, b:2, a:3 the sorted indexes are 0, 2, 1. The run 0, 2 moves the 3 into member 0
        // and marks member 2, which leaves a:3, b:2.
        if (end - run > 1) {
            members[byKey[run]].second = std::move(members[byKey[end - 1]].second);
            anyRepeated = true;
        }
        run = end;
    }
    if (!anyRepeated) {
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (!repeated[i]) {
            // Moving a member onto itself could lose its key, because a string's contents are
            // unspecified after a self-move.
            if (kept != i) {
                members[kept] = std::move(members[i]);
            }
            ++kept;
        }
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
}

// A recursive-descent reader with one cursor, position, shared by its methods. On success a parse
// method leaves the cursor just past what it read; on failure it returns false, with the message
// in error, and the callers pass that false straight up. The text is only viewed, so it must
// outlive the parser.
struct JsonParser {
    std::string_view text;
    size_t position = 0;
    std::string error;

    bool atEnd() const { return position >= text.size(); }
    // Requires that atEnd() is false; there is no bounds check.
    char peek() const { return text[position]; }

    bool fail(const char* message) {
        // The first message wins. The offset is the cursor at the time of the call, so a method
        // has to place the cursor before it fails.
        if (error.empty()) {
            error = std::string(message) + " at offset " + std::to_string(position);
        }
        return false;
    }

    void skipWhitespace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t')) {
            ++position;
        }
    }

    // Compares a prefix only and does not look at what follows: "trueish" matches here, and the
    // top level then reports trailing characters at offset 4.
    bool matchLiteral(std::string_view literal) {
        if (text.substr(position, literal.size()) != literal) {
            return false;
        }
        position += literal.size();
        return true;
    }

    bool parseValue(JsonValue& value, int depth);
    bool parseObject(JsonValue& value, int depth);
    bool parseArray(JsonValue& value, int depth);
    bool parseNumber(JsonValue& value);
    bool parseString(std::string& out);
    bool readHex4(uint32_t& unit);
    bool parseUnicodeEscape(std::string& out);
};

bool JsonParser::parseValue(JsonValue& value, int depth) {
    if (depth >= kMaxDepth) {
        return fail("nesting too deep");
    }
    skipWhitespace();
    if (atEnd()) {
        return fail("unexpected end");
    }
    switch (peek()) {
    case '{':
        return parseObject(value, depth);
    case '[':
        return parseArray(value, depth);
    case '"':
        // The characters are read directly into the value's own text, which starts out empty.
        value = JsonValue(std::string());
        return parseString(value.text);
    default:
        break;
    }
    if (matchLiteral("true")) {
        value = JsonValue(true);
        return true;
    }
    if (matchLiteral("false")) {
        value = JsonValue(false);
        return true;
    }
    if (matchLiteral("null")) {
        value = JsonValue();
        return true;
    }
    // Whatever starts none of the other forms is tried as a number, so a stray character is
    // reported by parseNumber.
    return parseNumber(value);
}

bool JsonParser::parseObject(JsonValue& value, int depth) {
    value = JsonValue::makeObject();
    // parseValue has already seen the opening brace, so it is skipped unchecked.
    ++position;
    skipWhitespace();
    // A closing brace in place of a key is accepted only here, right after the opening one. After
    // a comma a key must follow: {"a":1,} fails with "expected string" at offset 7.
    if (!atEnd() && peek() == '}') {
        ++position;
        return true;
    }
    for (;;) {
        skipWhitespace();
        if (atEnd()) {
            return fail("expected key");
        }
        std::string key;
        if (!parseString(key)) {
            return false;
        }
        skipWhitespace();
        if (atEnd() || peek() != ':') {
            return fail("expected ':'");
        }
        ++position;
        JsonValue member;
        if (!parseValue(member, depth + 1)) {
            return false;
        }
        // Appended without the search that set() makes for each key, which would take quadratic
        // time over many members; repeated keys are merged once at the closing brace.
        value.members.emplace_back(std::move(key), std::move(member));
        skipWhitespace();
        if (atEnd()) {
            return fail("expected ',' or '}'");
        }
        const char next = peek();
        if (next == ',') {
            ++position;
        } else if (next == '}') {
            ++position;
            mergeRepeatedKeys(value.members);
            return true;
        } else {
            return fail("expected ',' or '}'");
        }
    }
}

bool JsonParser::parseArray(JsonValue& value, int depth) {
    value = JsonValue();
    value.kind = JsonKind::Array;
    ++position;
    skipWhitespace();
    // The empty array is handled before the loop, because the loop demands an element on each
    // round, including the one after a comma.
    if (!atEnd() && peek() == ']') {
        ++position;
        return true;
    }
    for (;;) {
        JsonValue element;
        if (!parseValue(element, depth + 1)) {
            return false;
        }
        value.push(std::move(element));
        skipWhitespace();
        if (atEnd()) {
            return fail("expected ',' or ']'");
        }
        const char next = peek();
        if (next == ',') {
            ++position;
        } else if (next == ']') {
            ++position;
            return true;
        } else {
            return fail("expected ',' or ']'");
        }
    }
}

bool JsonParser::parseNumber(JsonValue& value) {
    double number = 0.0;
    // The scanner gets the rest of the text and reports how many characters it used; zero means
    // that no number starts here.
    const size_t consumed = scanCNumber(text.substr(position), number);
    if (consumed == 0) {
        return fail("unexpected character");
    }
    position += consumed;
    value = JsonValue(number);
    return true;
}

// Reads the four digits after a backslash-u; the position is at the first digit.
bool JsonParser::readHex4(uint32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = text[position++];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return fail("bad hex digit");
        }
        unit = unit * 16 + digit;
    }
    return true;
}

// The position is at the backslash of a backslash-u escape.
bool JsonParser::parseUnicodeEscape(std::string& out) {
    // The backslash, the u and four digits make six characters. The cursor is inside the text
    // here, so the subtraction cannot wrap.
    if (text.size() - position < 6) {
        return fail("bad \\u escape");
    }
    position += 2;
    uint32_t code = 0;
    if (!readHex4(code)) {
        return false;
    }
    // A high surrogate joins a following escape only when that one is a low
    // surrogate; otherwise it stands alone and the next escape is read anew.
    if (code >= 0xD800 && code <= 0xDBFF && text.size() - position >= 6 && text[position] == '\\' &&
        text[position + 1] == 'u') {
        const size_t saved = position;
        position += 2;
        uint32_t second = 0;
        if (!readHex4(second)) {
            return false;
        }
        if (second >= 0xDC00 && second <= 0xDFFF) {
            // Each half carries ten bits above its base: D83D and DE00 give 0x3D << 10 = 0xF400,
            // plus 0x200, plus 0x10000 = 0x1F600.
            code = ((code - 0xD800) << 10) + (second - 0xDC00) + 0x10000;
        } else {
            // Goes back to the second backslash, so that parseString reads that escape as a
            // character of its own.
            position = saved;
        }
    }
    appendUtf8(out, code);
    return true;
}

// Appends to the given string without clearing it, so callers pass an empty one. After a failure
// it holds the part read so far.
bool JsonParser::parseString(std::string& out) {
    if (atEnd() || peek() != '"') {
        return fail("expected string");
    }
    ++position;
    for (;;) {
        if (atEnd()) {
            return fail("unterminated string");
        }
        const char c = peek();
        if (c == '"') {
            ++position;
            return true;
        }
        // Other bytes are copied unchanged, which carries multi-byte UTF-8 through piece by piece
        // and also lets raw control characters in.
        if (c != '\\') {
            out += c;
            ++position;
            continue;
        }
        // A backslash as the very last character has nothing to escape; the cursor moves past it,
        // so the error offset equals the text length.
        if (position + 1 >= text.size()) {
            ++position;
            return fail("unterminated string");
        }
        const char escape = text[position + 1];
        if (escape == 'u') {
            if (!parseUnicodeEscape(out)) {
                return false;
            }
            continue;
        }
        // The two tables are matched by index and must keep the same order: n is at index 5 in the
        // first, and index 5 of the second is the line feed.
        static constexpr std::string_view kEscapes = "\"\\/bfnrt";
        static constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
        const size_t which = kEscapes.find(escape);
        // Steps onto the escape letter first, so that a bad escape is reported at that letter.
        position += 1;
        if (which == std::string_view::npos) {
            return fail("bad escape");
        }
        out += kMeanings[which];
        position += 1;
    }
}

void writeString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double number) {
    // JSON has no form for NaN or infinity, so such a number is written as null and reads back as
    // a Null value.
    if (!std::isfinite(number)) {
        out += "null";
    } else if (number == std::floor(number) && std::fabs(number) < 1e15) {
        // Whole numbers below 1e15 in size come here, well inside the range where a double holds
        // each integer exactly; 0.5 and 1e15 take the general form instead.
        out += formatFixed(number, 0);
    } else {
        out += formatGeneral(number, 9);
    }
}

// Does nothing in compact mode. Otherwise the depth is that of the line about to start: indent 2
// at depth 3 gives six spaces.
void newLine(std::string& out, int indent, int depth) {
    if (indent > 0) {
        out += '\n';
        out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
    }
}

} // namespace

bool JsonValue::parse(std::string_view text, JsonValue& value, std::string* error) {
    JsonParser parser{text};
    // Parsing fills a local value and hands it over only at the end. This keeps the caller's value
    // intact on failure, and the text may even be a view into that value's own string.
    JsonValue result;
    bool ok = parser.parseValue(result, 0);
    if (ok) {
        // White space may follow the document; anything else after it is an error, even though a
        // complete value was read.
        parser.skipWhitespace();
        ok = parser.atEnd() || parser.fail("trailing characters");
    }
    if (!ok) {
        if (error != nullptr) {
            *error = parser.error;
        }
        return false;
    }
    value = std::move(result);
    return true;
}

// Appends to the output and recurses with depth + 1 for children, while the closing bracket
// returns to this value's own depth. With indent 2, an object holding a one-element array puts the
// element at four spaces, the array's bracket at two and the final brace at none. The starting
// depth for a whole document is 0.
void JsonValue::write(std::string& out, int indent, int depth) const {
    switch (kind) {
    case JsonKind::Null:
        out += "null";
        return;
    case JsonKind::Bool:
        out += boolValue ? "true" : "false";
        return;
    case JsonKind::Number:
        writeNumber(out, number);
        return;
    case JsonKind::String:
        writeString(out, text);
        return;
    case JsonKind::Array:
        // An empty container stays on one line in the indented form too.
        if (elements.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            newLine(out, indent, depth + 1);
            elements[i].write(out, indent, depth + 1);
        }
        newLine(out, indent, depth);
        out += ']';
        return;
    case JsonKind::Object:
        if (members.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            newLine(out, indent, depth + 1);
            writeString(out, members[i].first);
            out += indent > 0 ? ": " : ":";
            members[i].second.write(out, indent, depth + 1);
        }
        newLine(out, indent, depth);
        out += '}';
        return;
    }
}

std::string JsonValue::dump() const {
    std::string out;
    write(out, 2, 0);
    return out;
}

} // namespace vl
