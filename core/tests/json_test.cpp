/*
 * Checks the JSON value type, its reader and its writer against exact texts, offsets and bytes.
 * Three helpers carry most tests: parsed expects success and returns the value, parseError expects
 * failure and returns the message, and compact writes a value on one line so that a whole tree can
 * be compared as text. The reader accepts more than strict JSON, and the writer rounds numbers, so
 * the tables here fix behaviour that callers may rely on. Two tests switch the process-wide locale
 * and set it back at the end.
 */
#include "core/json.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace vl {
namespace {

JsonValue parsed(std::string_view text) {
    JsonValue value;
    std::string error;
    // Not fatal, because the function returns a value: after a failed parse the caller goes on
    // with a null.
    EXPECT_TRUE(JsonValue::parse(text, value, &error)) << text << ": " << error;
    return value;
}

std::string parseError(std::string_view text) {
    // Starts as a number, so that a reader which resets or half fills its output before failing
    // would be noticed.
    JsonValue value(int32_t{99});
    std::string error;
    EXPECT_FALSE(JsonValue::parse(text, value, &error)) << text;
    EXPECT_EQ(value.kind, JsonKind::Number) << "a failed parse must leave the value untouched";
    return error;
}

std::string compact(const JsonValue& value) {
    std::string out;
    // An indent of 0 selects the form without line breaks or spaces; dump gives the indented one.
    value.write(out, 0, 0);
    return out;
}

TEST(JsonValue, MemberOfAnythingButAMatchingObjectIsTheSharedNull) {
    JsonValue object = JsonValue::makeObject();
    object.set("a", JsonValue(int32_t{1}));
    JsonValue array;
    array.push(JsonValue(int32_t{1}));
    // The temporary number is gone after this line, yet the reference stays valid, because a
    // failed lookup returns one shared null and not a part of the value.
    const JsonValue& fromNumber = JsonValue(2.0).member("a");
    EXPECT_EQ(fromNumber.kind, JsonKind::Null);
    EXPECT_EQ(&array.member("a"), &fromNumber);
    EXPECT_EQ(&object.member("b"), &fromNumber);
    // Keys are compared with case.
    EXPECT_EQ(&object.member("A"), &fromNumber);
    // Since a failed lookup gives a null that can be searched again, a long path needs no check at
    // each step.
    EXPECT_EQ(object.member("a").member("x").member("y").kind, JsonKind::Null);
}

TEST(JsonValue, SetKeepsFirstPositionAndReplacesNonObjects) {
    JsonValue value("text");
    // On a string, set first turns the value into an empty object and drops its text. The third
    // call finds "x" again and changes it in place, so it stays ahead of "y".
    value.set("x", JsonValue(int32_t{1}));
    value.set("y", JsonValue(int32_t{2}));
    value.set("x", JsonValue(int32_t{3}));
    ASSERT_EQ(value.kind, JsonKind::Object);
    ASSERT_EQ(value.members.size(), 2u);
    EXPECT_EQ(value.members[0].first, "x");
    EXPECT_EQ(value.members[0].second.number, 3.0);
    EXPECT_TRUE(value.text.empty());

    JsonValue null;
    null.push(JsonValue(true));
    ASSERT_EQ(null.kind, JsonKind::Array);
    EXPECT_EQ(null.elements.size(), 1u);
}

TEST(JsonValue, TruthyRules) {
    EXPECT_FALSE(JsonValue(-0.0).truthy());
    EXPECT_TRUE(JsonValue(0.5).truthy());
    // NaN is unequal to zero, so a plain comparison with zero would wrongly make it true.
    EXPECT_FALSE(JsonValue(std::nan("")).truthy());
    // No text is interpreted: even the string "true" is not truthy.
    EXPECT_FALSE(JsonValue("true").truthy());
    EXPECT_TRUE(JsonValue(true).truthy());
    EXPECT_FALSE(JsonValue().truthy());
}

TEST(JsonValue, CopiesAreDeepAndMovesEmptyTheSource) {
    JsonValue original = JsonValue::makeObject();
    // set returns a reference to the stored member, so push works on that null inside `original`
    // and turns it into an array.
    original.set("list", JsonValue()).push(JsonValue("a"));
    JsonValue copy = original;
    copy.set("list", JsonValue(int32_t{5}));
    EXPECT_EQ(original.member("list").elements.size(), 1u);
    JsonValue moved = std::move(original);
    EXPECT_EQ(moved.member("list").elements[0].text, "a");
    // The moved-from value is a defined null, which is more than the language promises for a moved
    // object in general.
    EXPECT_EQ(original.kind, JsonKind::Null); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(original.members.empty());
    // The alias makes this a move onto itself without naming the same variable twice. The content
    // must survive it.
    JsonValue& alias = moved;
    moved = std::move(alias);
    EXPECT_EQ(moved.kind, JsonKind::Object);
}

TEST(JsonValue, CopyingAPartIntoTheWholeKeepsThePart) {
    JsonValue object = parsed(R"({"a":{"b":[1,"two",{"c":null}],"d":"text"},"e":2})");
    const JsonValue& inner = object.member("a");
    // `inner` lives inside `object`, so the assignment must finish copying it before it releases
    // the old members; otherwise it would read freed memory.
    object = inner;
    EXPECT_EQ(compact(object), R"({"b":[1,"two",{"c":null}],"d":"text"})");

    JsonValue array = parsed(R"([[3,[4]],5])");
    array = array.elements[0];
    EXPECT_EQ(compact(array), "[3,[4]]");
    // `array` is now [3,[4]], so elements[1] is [4] and its first element is the number 4, two
    // levels below the value being replaced.
    array = array.elements[1].elements[0];
    EXPECT_EQ(compact(array), "4");

    JsonValue& self = object;
    object = self;
    EXPECT_EQ(compact(object), R"({"b":[1,"two",{"c":null}],"d":"text"})");
}

TEST(JsonReader, ErrorTextsAndOffsets) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "unexpected end at offset 0"},
        {"   ", "unexpected end at offset 3"},
        {"1 2", "trailing characters at offset 2"},
        {"nullx", "trailing characters at offset 4"},
        {"{", "expected key at offset 1"},
        {"{\"a\" 1}", "expected ':' at offset 5"},
        {"{\"a\":1", "expected ',' or '}' at offset 6"},
        {"{\"a\":1]", "expected ',' or '}' at offset 6"},
        {"{\"a\":1,}", "expected string at offset 7"},
        {"[1", "expected ',' or ']' at offset 2"},
        {"[1}", "expected ',' or ']' at offset 2"},
        {"[1,]", "unexpected character at offset 3"},
        {"@", "unexpected character at offset 0"},
        {"\"abc", "unterminated string at offset 4"},
        {"\"ab\\", "unterminated string at offset 4"},
        {"\"\\q\"", "bad escape at offset 2"},
        {"\"\\u12\"", "bad \\u escape at offset 1"},
        {"\"\\u12g4\"", "bad hex digit at offset 6"},
        {"\"\\ud83d\\uzz00\"", "bad hex digit at offset 10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseError(c.text), c.error) << c.text;
    }
}

TEST(JsonReader, NestingLimit) {
    // 201 open brackets are the most that is accepted. The 202nd, at offset 201, is refused, which
    // keeps the depth bounded whatever the input.
    const std::string deepest = std::string(201, '[') + std::string(201, ']');
    EXPECT_EQ(parsed(deepest).kind, JsonKind::Array);
    const std::string tooDeep = std::string(202, '[') + std::string(202, ']');
    EXPECT_EQ(parseError(tooDeep), "nesting too deep at offset 201");
}

TEST(JsonReader, EscapesAndSurrogates) {
    // A pair is joined: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in
    // UTF-8. A lone surrogate is kept as its three bytes, although strict UTF-8 forbids them. Raw
    // control bytes inside a string are accepted as well.
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u00E9")", "\xC3\xA9"},
        {R"("\ud800")", "\xED\xA0\x80"},
        // A high surrogate followed by something other than a low one stands
        // alone, and the follower is read on its own.
        {R"("\ud800\u0041")", "\xED\xA0\x80"
                              "A"},
        {R"("\ud800\ud801")", "\xED\xA0\x80\xED\xA0\x81"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0000")", std::string(1, '\0')},
        {"\"\x01\xC3\xA9\"", "\x01\xC3\xA9"},
    };
    for (const auto& c : cases) {
        const JsonValue value = parsed(c.text);
        EXPECT_EQ(value.kind, JsonKind::String);
        EXPECT_EQ(value.text, c.bytes) << c.text;
    }
}

TEST(JsonReader, NumbersFollowTheCLibrarySyntaxInAnyLocale) {
    // German writes a decimal comma, which would change what the C number functions read. If the
    // locale is not installed, setlocale changes nothing and the test runs in the current one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A leading plus, a bare ".5", hexadecimal and a vertical tab in front are all accepted. 0x1p3
    // is 1 * 2^3 = 8, and 1e-400 is too small for a double and becomes 0 without an error.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},   {"+2", 2.0},  {".5", 0.5}, {"-0.25e2", -25.0}, {"0x10", 16.0},
        {"0x1p3", 8.0}, {"1e5", 1e5}, {" 7", 7.0}, {"\v8", 8.0},       {"1e-400", 0.0},
    };
    for (const auto& c : cases) {
        const JsonValue value = parsed(c.text);
        ASSERT_EQ(value.kind, JsonKind::Number) << c.text;
        EXPECT_EQ(value.number, c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(parsed("inf").number));
    EXPECT_TRUE(std::isinf(parsed("-Infinity").number));
    // Too large a number becomes infinity, again without an error.
    EXPECT_TRUE(std::isinf(parsed("1e999").number));
    EXPECT_TRUE(std::isnan(parsed("NaN").number));
    // The number must end before the comma even where the locale would read 1,5 as one and a half.
    EXPECT_EQ(parseError("1,5"), "trailing characters at offset 1");
    std::setlocale(LC_ALL, "C");
}

TEST(JsonReader, RepeatedKeyReplacesInTheFirstPosition) {
    const JsonValue value = parsed(R"({"a":1,"b":2,"a":3})");
    ASSERT_EQ(value.members.size(), 2u);
    EXPECT_EQ(value.members[0].first, "a");
    EXPECT_EQ(value.members[0].second.number, 3.0);
    // Repeats are tracked for each object apart: the outer x goes from 1 to [4] to 6 in first
    // place, while the x inside y goes from 2 to 3.
    EXPECT_EQ(compact(parsed(R"({"x":1,"y":{"x":2,"x":3},"x":[4],"z":5,"x":6})")),
              R"({"x":6,"y":{"x":3},"z":5})");
    EXPECT_EQ(compact(parsed(R"({"b":1,"a":2,"b":3,"a":4,"c":5})")), R"({"b":3,"a":4,"c":5})");
}

// An object of very many members (a file built that way) reads in file order
// with the same rule for repeated keys, in about the time of its size.
TEST(JsonReader, ObjectOfManyMembersKeepsOrderAndRepeatRules) {
    constexpr int kMembers = 50000;
    std::string text = "{";
    for (int i = 0; i < kMembers; ++i) {
        // Keys run down from k50000 to k1, so file order differs from sorted order. Key k<n> gets
        // the value 50000 - n, which makes k8 49992.
        text += "\"k" + std::to_string(kMembers - i) + "\":" + std::to_string(i) + ",";
    }
    // One repeat lies near the end and one near the start. Both must be found, so the member count
    // stays at 50000.
    text += R"("k7":"again","k49999":null})";
    const JsonValue value = parsed(text);
    ASSERT_EQ(value.members.size(), static_cast<size_t>(kMembers));
    EXPECT_EQ(value.members[0].first, "k50000");
    EXPECT_EQ(value.members[1].first, "k49999");
    EXPECT_EQ(value.members[1].second.kind, JsonKind::Null);
    EXPECT_EQ(value.members[kMembers - 1].first, "k1");
    EXPECT_EQ(value.member("k7").text, "again");
    EXPECT_EQ(value.member("k8").number, kMembers - 8.0);
}

TEST(JsonWriter, NumberForms) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Fractions keep nine significant digits, so 1234567.891 loses its last one and
    // 0.30000000000000004 becomes 0.3. Whole numbers are written in full up to 999999999999999,
    // and 1e15 switches to an exponent. Minus zero keeps its sign. JSON has no NaN or infinity, so
    // both become null.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1e15, "1e+15"},
        {1234567.891, "1234567.89"},
        {-0.0, "-0"},
        {0.30000000000000004, "0.3"},
        {999999999999999.0, "999999999999999"},
        {std::nan(""), "null"},
        {-HUGE_VAL, "null"},
        {1e-7, "1e-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compact(JsonValue(c.value)), c.text);
    }
    EXPECT_EQ(compact(JsonValue(int32_t{7})), "7");
    std::setlocale(LC_ALL, "C");
}

TEST(JsonWriter, StringEscapes) {
    EXPECT_EQ(compact(JsonValue(std::string("a\x1F\b\t\n\r\"\\/\xC3\xA9"))),
              "\"a\\u001f\\u0008\\t\\n\\r\\\"\\\\/\xC3\xA9\"");
}

TEST(JsonWriter, IndentedAndCompactLayout) {
    JsonValue value = JsonValue::makeObject();
    value.set("a", JsonValue(int32_t{1}));
    JsonValue empty;
    // Setting the kind by hand gives an empty array, which push could not, since it adds an
    // element.
    empty.kind = JsonKind::Array;
    value.set("b", std::move(empty));
    EXPECT_EQ(value.dump(), "{\n  \"a\": 1,\n  \"b\": []\n}");
    EXPECT_EQ(compact(value), "{\"a\":1,\"b\":[]}");

    JsonValue nested = JsonValue::makeObject();
    // Each call returns a reference to what it stored, so the chain goes down from the list to the
    // pushed object, and "k" lands in that inner object.
    nested.set("list", JsonValue()).push(JsonValue::makeObject()).set("k", JsonValue(false));
    EXPECT_EQ(nested.dump(), "{\n  \"list\": [\n    {\n      \"k\": false\n    }\n  ]\n}");
    EXPECT_EQ(JsonValue::makeObject().dump(), "{}");
}

TEST(JsonWriter, RoundTripKeepsTheDocument) {
    const std::string text =
        R"({"name":"Velarion \u00e9","list":[1,-2.5,true,null,{"x":[]}],"deep":{"a":{"b":"\u0001"}}})";
    const JsonValue first = parsed(text);
    const JsonValue second = parsed(first.dump());
    // The texts are compared, so member order counts as well as content.
    EXPECT_EQ(first.dump(), second.dump());
    EXPECT_EQ(compact(second),
              R"({"name":"Velarion é","list":[1,-2.5,true,null,{"x":[]}],"deep":{"a":{"b":"\u0001"}}})");
}

} // namespace
} // namespace vl
