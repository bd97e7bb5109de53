// The reading and writing rules that every wire record shares, and the text
// form of documents.
#include "JsonTestSupport.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"
#include "vr2/RestCall.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace oesdk_test {

using namespace jov::cloud::json;

// A record with one member of every kind.
struct RulesProbeInnerJson
{
    OptionalText a;
    // The result of the helper is dropped on purpose of the rules tested here: it tells whether
    // the field was set, and a missing member does not make the record unreadable.
    bool Read(const Value& in) { GetOptionalString(u"a", a, in); return true; }
    bool Write(Value& out, Document& document) const { SetOptionalString(u"a", a, out, document); return true; }
};

// Reading does not reset the fields first, so a second read into the same object shows which
// inputs keep an old value and which clear it.
struct RulesProbeJson
{
    OptionalText text;
    std::optional<std::int64_t> i64;
    std::optional<std::int32_t> i32;
    std::optional<double> dbl;
    std::optional<bool> flag;
    std::optional<RulesProbeInnerJson> rec;
    // A plain list has no absent state and is written as [] when empty, which is why the expected
    // texts below contain recs and texts throughout.
    std::vector<RulesProbeInnerJson> recs;
    TextList texts;
    // An optional list separates absent, which is not written, from present but empty, which is
    // written as [].
    std::optional<std::vector<RulesProbeInnerJson>> optrecs;
    OptionalTextList opttexts;
    // Says just that the member was there. Any value but null sets it, even false, and it is
    // written as an empty object.
    bool mark = false;

    bool Read(const Value& in)
    {
        GetOptionalString(u"text", text, in);
        GetOptionalInt64(u"i64", i64, in);
        GetOptionalInt32(u"i32", i32, in);
        GetOptionalDouble(u"dbl", dbl, in);
        GetOptionalBool(u"flag", flag, in);
        GetOptionalRecord(u"rec", rec, in);
        GetRecordList(u"recs", recs, in);
        GetStringList(u"texts", texts, in);
        GetOptionalRecordList(u"optrecs", optrecs, in);
        GetOptionalStringList(u"opttexts", opttexts, in);
        GetMarker(u"mark", mark, in);
        return true;
    }
    // The order of these calls is the order of the members in the text. The expected strings are
    // compared whole, so moving a call breaks them.
    bool Write(Value& out, Document& document) const
    {
        SetOptionalString(u"text", text, out, document);
        SetOptionalInt64(u"i64", i64, out, document);
        SetOptionalInt32(u"i32", i32, out, document);
        SetOptionalDouble(u"dbl", dbl, out, document);
        SetOptionalBool(u"flag", flag, out, document);
        SetOptionalRecord(u"rec", rec, out, document);
        SetRecordList(u"recs", recs, out, document);
        SetStringList(u"texts", texts, out, document);
        SetOptionalRecordList(u"optrecs", optrecs, out, document);
        SetOptionalStringList(u"opttexts", opttexts, out, document);
        SetMarker(u"mark", mark, out, document);
        return true;
    }
};

// One reading rule: two inputs read one after the other and the text that the record then gives.
struct JsonRuleCase
{
    const char* name;
    std::string before; // read first, into the same record
    std::string input;
    std::string written;
    // Without this GoogleTest would print its default form of the struct in messages; the name is
    // enough to find the case.
    friend void PrintTo(const JsonRuleCase& c, std::ostream* out) { *out << c.name; }
};

class JsonRules : public ::testing::TestWithParam<JsonRuleCase>
{
};

// Both texts go into the same record. Reading the second into a fresh one would hide the
// difference between a value that is kept and one that is cleared.
TEST_P(JsonRules, ReadingThenWritingGivesTheExpectedText)
{
    const auto& param = GetParam();
    RulesProbeJson record;
    ReadJsonInto(record, param.before);
    ReadJsonInto(record, param.input);
    EXPECT_EQ(WriteRecordText(record), param.written);
}

const std::string EmptyProbeText = R"({"recs":[],"texts":[]})";

// Null counts as absent and keeps the old value, while a wrong type clears an optional field. A
// plain list differs: a string leaves it unchanged. A single object is a list of one for records
// but empties a text list. The number -1 is written as 18446744073709551615, its 64 bits read
// without a sign, but only for 64-bit members; a 32-bit -5 stays -5.
INSTANTIATE_TEST_SUITE_P(
    Members, JsonRules,
    ::testing::Values(
        JsonRuleCase{"EveryFieldAbsentWritesOnlyTheLists", "{}", "{}", EmptyProbeText},
        JsonRuleCase{"NullTextReadsAsAbsent", "{}", R"({"text":null})", EmptyProbeText},
        JsonRuleCase{"NullKeepsAPresentText", R"({"text":"x"})", R"({"text":null})",
                     R"({"text":"x","recs":[],"texts":[]})"},
        JsonRuleCase{"NumberClearsAPresentText", R"({"text":"x"})", R"({"text":5})", EmptyProbeText},
        JsonRuleCase{"TextEndsAtItsFirstNul", "{}", R"({"text":"a\u0000b"})", R"({"text":"a","recs":[],"texts":[]})"},
        JsonRuleCase{"NameComparisonIsCaseSensitive", "{}", R"({"Text":"x"})", EmptyProbeText},
        JsonRuleCase{"FirstOfTwoEqualMembersCounts", "{}", R"({"text":"a","text":"b"})",
                     R"({"text":"a","recs":[],"texts":[]})"},
        JsonRuleCase{"NegativeInt64IsWrittenAsItsBitPattern", "{}", R"({"i64":-1})",
                     R"({"i64":18446744073709551615,"recs":[],"texts":[]})"},
        JsonRuleCase{"TextClearsAnInt64", R"({"i64":4})", R"({"i64":"4"})", EmptyProbeText},
        JsonRuleCase{"FractionalInt32IsTruncated", "{}", R"({"i32":128.7})", R"({"i32":128,"recs":[],"texts":[]})"},
        JsonRuleCase{"NegativeInt32IsWrittenSigned", "{}", R"({"i32":-5})", R"({"i32":-5,"recs":[],"texts":[]})"},
        JsonRuleCase{"IntegerDoubleIsWrittenWithoutFraction", "{}", R"({"dbl":3})", R"({"dbl":3,"recs":[],"texts":[]})"},
        JsonRuleCase{"DoubleHasTwentySignificantDigits", "{}", R"({"dbl":0.1})",
                     R"({"dbl":0.10000000000000000555,"recs":[],"texts":[]})"},
        JsonRuleCase{"LargeDoubleUsesAnExponent", "{}", R"({"dbl":1e300})",
                     R"({"dbl":1.0000000000000000525e+300,"recs":[],"texts":[]})"},
        JsonRuleCase{"FalseIsWritten", "{}", R"({"flag":false})", R"({"flag":false,"recs":[],"texts":[]})"},
        JsonRuleCase{"StringClearsABool", R"({"flag":true})", R"({"flag":"true"})", EmptyProbeText},
        JsonRuleCase{"EmptyNestedRecordIsPresent", "{}", R"({"rec":{}})", R"({"rec":{},"recs":[],"texts":[]})"},
        JsonRuleCase{"ArrayAsNestedRecordHasNoMembers", "{}", R"({"rec":[1,2]})", R"({"rec":{},"recs":[],"texts":[]})"},
        JsonRuleCase{"NestedRecordIsReadAfresh", R"({"rec":{"a":"old"}})", R"({"rec":{}})",
                     R"({"rec":{},"recs":[],"texts":[]})"},
        JsonRuleCase{"ArrayGivesOneRecordPerElement", "{}", R"({"recs":[{"a":"x"},5,{}]})",
                     R"({"recs":[{"a":"x"},{},{}],"texts":[]})"},
        JsonRuleCase{"SingleObjectIsAListOfOne", "{}", R"({"recs":{"a":"x"}})", R"({"recs":[{"a":"x"}],"texts":[]})"},
        JsonRuleCase{"StringLeavesAListUnchanged", R"({"recs":[{"a":"p"}]})", R"({"recs":"s"})",
                     R"({"recs":[{"a":"p"}],"texts":[]})"},
        JsonRuleCase{"NonStringTextElementIsEmpty", "{}", R"({"texts":["a",1,null]})",
                     R"({"recs":[],"texts":["a","",""]})"},
        JsonRuleCase{"SingleObjectEmptiesATextList", R"({"texts":["p"]})", R"({"texts":{}})", EmptyProbeText},
        JsonRuleCase{"StringLeavesATextListUnchanged", R"({"texts":["p"]})", R"({"texts":"s"})",
                     R"({"recs":[],"texts":["p"]})"},
        JsonRuleCase{"EmptyOptionalListIsWritten", "{}", R"({"optrecs":[],"opttexts":[]})",
                     R"({"recs":[],"texts":[],"optrecs":[],"opttexts":[]})"},
        JsonRuleCase{"OptionalListFromASingleObject", "{}", R"({"optrecs":{}})",
                     R"({"recs":[],"texts":[],"optrecs":[{}]})"},
        JsonRuleCase{"WrongTypeLeavesAnOptionalListAbsent", R"({"optrecs":[{}],"opttexts":["a"]})",
                     R"({"optrecs":"s","opttexts":{}})", EmptyProbeText},
        JsonRuleCase{"FalseSetsAMarker", "{}", R"({"mark":false})", R"({"recs":[],"texts":[],"mark":{}})"},
        JsonRuleCase{"NullDoesNotSetAMarker", "{}", R"({"mark":null})", EmptyProbeText},
        JsonRuleCase{"ValueThatIsNotAnObjectHasNoMembers", "{}", R"([{"text":"x"}])", EmptyProbeText}),
    [](const auto& info) { return std::string(info.param.name); });

// The low field is the same number cut to its lowest 32 bits and read as signed.
struct JsonInt64Case
{
    const char* number;
    std::int64_t value;
    std::int32_t low;
};

// No number is refused: fractions are cut towards zero, and what does not fit still gives a fixed
// result.
TEST(JsonNumbers, Int64AndInt32MembersConvertEveryNumber)
{
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    // For 1.6e12 the low 32 bits are 2272165888, which read as signed is -2022801408; the narrow
    // value is cut, not limited to the largest 32-bit number. Whole numbers from 2^63 up to 2^64-1
    // keep their bits, so the largest becomes -1. Numbers in floating form beyond the 64-bit
    // range, such as 9.3e18 or 1e300, give the lowest value whatever their sign.
    const JsonInt64Case cases[] = {
        {"7", 7, 7},
        {"1.9", 1, 1},
        {"-1.9", -1, -1},
        {"1e3", 1000, 1000},
        {"1.6e12", 1600000000000, static_cast<std::int32_t>(1600000000000 & 0xffffffff)},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), -1},
        {"18446744073709551615", -1, -1},
        {"9223372036854775808", lowest, 0},
        {"4294967297", 4294967297, 1},
        {"9.3e18", lowest, 0},
        {"-9.3e18", lowest, 0},
        {"1e300", lowest, 0},
        {"-9223372036854775808", lowest, 0},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"n":)") + c.number + "}";
        const auto document = ParseJsonOrFail(text);
        std::optional<std::int64_t> wide;
        std::optional<std::int32_t> narrow;
        EXPECT_TRUE(GetOptionalInt64(u"n", wide, document)) << c.number;
        EXPECT_TRUE(GetOptionalInt32(u"n", narrow, document)) << c.number;
        EXPECT_EQ(wide, c.value) << c.number;
        EXPECT_EQ(narrow, c.low) << c.number;
    }
}

// A false result has two meanings: the member was absent or null and the field is unchanged, or it
// had the wrong type and the field is now empty. A caller that needs to know which must look at
// the field.
TEST(JsonNumbers, HelpersReportWhetherTheySetTheField)
{
    const auto document = ParseJsonOrFail(R"({"n":null,"s":5,"t":"x"})");
    std::optional<std::int64_t> number = 3;
    EXPECT_FALSE(GetOptionalInt64(u"n", number, document));
    EXPECT_EQ(number, 3);
    EXPECT_FALSE(GetOptionalInt64(u"t", number, document));
    EXPECT_FALSE(number);
    OptionalText text = u"kept";
    EXPECT_FALSE(GetOptionalString(u"missing", text, document));
    EXPECT_EQ(text, u"kept");
    EXPECT_TRUE(GetOptionalString(u"t", text, document));
    EXPECT_FALSE(GetOptionalString(u"s", text, document));
    EXPECT_FALSE(text);

    // Supplies the memory for the values added to target, so it is declared first and destroyed
    // last.
    Document out;
    Value target(rapidjson::kObjectType);
    // An absent text adds no member at all, not even a null, as the final comparison shows.
    EXPECT_FALSE(SetOptionalString(u"a", std::nullopt, target, out));
    EXPECT_TRUE(SetOptionalString(u"a", std::u16string(u"b"), target, out));
    EXPECT_EQ(ToJsonText(target), R"({"a":"b"})");
}

// Number lists differ from record lists in that a single object is not taken as a list of one.
TEST(JsonNumbers, NumberListsConvertElementsAndRefuseASingleObject)
{
    const auto document = ParseJsonOrFail(R"({"a":[1,2.5,"x",18446744073709551615],"o":{},"s":"x"})");
    NumberList list{9.0};
    // A string in place of the list returns false and keeps the 9.0.
    EXPECT_FALSE(GetNumberList(list, document[u"s"]));
    EXPECT_EQ(list, NumberList{9.0});
    EXPECT_TRUE(GetNumberList(list, document[u"a"]));
    // The text "x" becomes 0.0, so the positions of the other elements hold. The last number has
    // no exact double and is rounded to 2^64, as the literal here is.
    EXPECT_EQ(list, (NumberList{1.0, 2.5, 0.0, 18446744073709551615.0}));
    // An object also returns false but empties the list, so false alone does not say that the old
    // content is still there.
    EXPECT_FALSE(GetNumberList(list, document[u"o"]));
    EXPECT_TRUE(list.empty());
}

// Puts a German locale in place for the process, compiling it into the
// build folder when the system has none installed.
class GermanNumericLocale
{
public:
    GermanNumericLocale()
    {
        // Copied into a string at once, because later setlocale calls may overwrite the text that
        // the returned pointer leads to.
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return;
        const auto folder = std::filesystem::absolute("test-artifacts/locale");
        // A locale compiled by an earlier run is used again, which saves the slow step.
        if (!std::filesystem::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC")) {
            std::filesystem::create_directories(folder);
            const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() +
                                        "' >/dev/null 2>&1";
            // The exit code is ignored because a failed build shows up later, when Active finds no
            // decimal comma.
            [[maybe_unused]] const int rc = std::system(command.c_str());
        }
        // The C library looks for locales in this folder, so the variable must be set before the
        // next call. The destructor puts back the locale but not this variable.
        setenv("LOCPATH", folder.c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~GermanNumericLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    // Tests the effect instead of trusting the setup: printf follows the numeric locale, so one
    // half prints as "0,5" when the German rules are in force.
    bool Active() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        return std::string(text) == "0,5";
    }

private:
    std::string m_previous;
};

// A decimal comma would turn 0.1 into two broken tokens of JSON, so numbers must not follow the
// process locale.
TEST(JsonText, DoublesAreWrittenInTheCLocaleWhateverTheProcessLocale)
{
    // Has to stay alive to the end of the test, since its destructor restores the former locale.
    // Parsing happens under it as well, not just writing.
    GermanNumericLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be made";
    const auto document = ParseJsonOrFail(R"({"d":0.1,"e":-2.5e-7,"f":[1.5,-0.0]})");
    EXPECT_EQ(ToJsonText(document), R"({"d":0.10000000000000000555,"e":-2.4999999999999998869e-07,"f":[1.5,-0]})");
}

// Seventeen significant digits are enough to identify any double, so twenty must read back
// exactly, down to 5e-324, the smallest one above zero.
TEST(JsonText, TwentyDigitsReadBackToTheSameDouble)
{
    for (const double value : {0.1, 1.0 / 3.0, 6378137.123456789, -1e-300, 5e-324}) {
        Document document;
        Value wrapped(rapidjson::kArrayType);
        wrapped.PushBack(Value(value), document.GetAllocator());
        const auto text = ToJsonText(wrapped);
        const auto reread = ParseJsonOrFail(text);
        EXPECT_EQ(reread[0].GetDouble(), value) << text;
    }
}

// JSON has no notation for NaN, so writing reports failure.
TEST(JsonText, NonFiniteDoublesAreRefused)
{
    Value value(std::numeric_limits<double>::quiet_NaN());
    std::string text;
    EXPECT_FALSE(WriteJsonText(value, text));
}

// After a failed parse the document is null, so nothing read before the error can be used by
// mistake. The last text is a complete object with one character too many.
TEST(JsonText, TextThatIsNotJsonIsAParseError)
{
    for (const std::string_view text : {"", "{", "{\"a\":}", "nope", "[1,2", "{\"a\":1}x"}) {
        Document document;
        EXPECT_TRUE(ParseJsonText(document, text).IsError()) << text;
        EXPECT_TRUE(document.IsNull()) << text;
    }
}

// The limit itself is still accepted and one level more is not. It bounds how deep the input can
// drive the parser.
TEST(JsonText, NestingDeeperThanTheLimitIsAParseError)
{
    // Gives depth opening brackets followed by as many closing ones: a depth of 2 is "[[]]".
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Document document;
    EXPECT_FALSE(ParseJsonText(document, nested(MaxJsonDepth)).IsError());
    EXPECT_TRUE(ParseJsonText(document, nested(MaxJsonDepth + 1)).IsError());
    // The same document held the accepted array a moment ago, so a failed parse also discards
    // earlier content.
    EXPECT_TRUE(document.IsNull());
    EXPECT_TRUE(ParseJsonText(document, nested(10000)).IsError());
    // Objects count towards the depth just as arrays do; here 10000 of them are nested around a
    // single 1.
    std::string objects;
    for (int i = 0; i < 10000; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(10000, '}');
    EXPECT_TRUE(ParseJsonText(document, objects).IsError());
}

TEST(JsonText, Utf8TextBecomesUtf16AndBack)
{
    const auto document = ParseJsonOrFail(R"({"t":"Stra\u00dfe \ud83d\ude9c","u":"Baugrube Süd"})");
    EXPECT_EQ(std::u16string(document[u"t"].GetString()), u"Stra\u00dfe \U0001F69C");
    // Characters are written as UTF-8 bytes, not as escapes. The literal is split after \x9f and
    // \xbc because the letters e and d that follow are hex digits and would be taken into the
    // escape.
    EXPECT_EQ(ToJsonText(document), "{\"t\":\"Stra\xc3\x9f" "e \xf0\x9f\x9a\x9c\",\"u\":\"Baugrube S\xc3\xbc" "d\"}");
}

} // namespace oesdk_test

namespace oesdk_test {

// A number as text and the double it must read as, down to the sign of zero.
struct NumberTextCase
{
    std::string text;
    double value;
};

TEST(JsonText, NumbersWithLongOrZeroSignificandsAndLargeExponentsReadExactly)
{
    // In the ninth row 400 zeros put the 1 at 10^-401, and e400 brings it back to 0.1, so neither
    // part may be judged alone. A zero significand gives zero with these exponents. Numbers too
    // small for a double, such as 1e-400, become zero and keep their sign.
    const NumberTextCase cases[] = {
        {"0." + std::string(350, '0'), 0.0},
        {"0." + std::string(1000, '0'), 0.0},
        {"0e97", 0.0},
        {"0e300", 0.0},
        {"0e-30", 0.0},
        {"0.0e308", 0.0},
        {"1" + std::string(300, '0') + "e8", 1e308},
        {"12345678901234567890123456789e279", 1.2345678901234568e307},
        {"0." + std::string(400, '0') + "1e400", 1e-1},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"-0", -0.0},
        {"-0.0", -0.0},
    };
    for (const auto& c : cases) {
        const auto document = ParseJsonOrFail("[" + c.text + "]");
        ASSERT_TRUE(document.IsArray() && document[0].IsDouble()) << c.text;
        EXPECT_EQ(document[0].GetDouble(), c.value) << c.text;
        // Needed on top of the comparison above, because 0.0 and -0.0 compare equal.
        EXPECT_EQ(std::signbit(document[0].GetDouble()), std::signbit(c.value)) << c.text;
    }
}

// A whole number stays an integer while 64 bits can hold it, and beyond that it becomes a double.
// The pairs sit on the borders: 4294967295 still fits 32 bits and 4294967296 does not.
TEST(JsonText, IntegersKeepTheirKindUpToSixtyFourBits)
{
    const auto document = ParseJsonOrFail(
        "[4294967295,4294967296,18446744073709551615,-2147483648,-2147483649,-9223372036854775808,"
        "18446744073709551616,-9223372036854775809]");
    EXPECT_TRUE(document[0].IsUint());
    EXPECT_EQ(document[0].GetUint(), 4294967295u);
    EXPECT_FALSE(document[1].IsUint());
    EXPECT_EQ(document[1].GetUint64(), 4294967296u);
    EXPECT_EQ(document[2].GetUint64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(document[3].IsInt());
    EXPECT_EQ(document[3].GetInt(), std::numeric_limits<int>::min());
    EXPECT_FALSE(document[4].IsInt());
    EXPECT_EQ(document[4].GetInt64(), -2147483649LL);
    EXPECT_EQ(document[5].GetInt64(), std::numeric_limits<std::int64_t>::min());
    // This is 2^64, one more than the largest unsigned value. Being a power of two, it is exact as
    // a double; the number after it lies just below the lowest signed value.
    EXPECT_TRUE(document[6].IsDouble());
    EXPECT_EQ(document[6].GetDouble(), 18446744073709551616.0);
    EXPECT_TRUE(document[7].IsDouble());
}

TEST(JsonText, BodiesWithNulsLoneSurrogatesBrokenUtf8OrOversizedNumbersAreRefused)
{
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literals that contain a NUL. The surrogate cases
    // have a half without its partner, as an escape or as the bytes ed b0 80. The two long numbers
    // exceed the length limit by one and by two characters. The number -1.8e308 is just past the
    // largest double, and 0e400 is refused although 0e300 reads as zero.
    const std::string refused[] = {
        "1\0[[[["s,
        "\0"s,
        "{\"a\":\"x\0y\"}"s,
        "[1,2]\0"s,
        R"("\udc00")",
        R"(["ok","x\uDFFFy"])",
        R"("\ud800")",
        R"("\ud800\u0041")",
        "\"\xed\xb0\x80\"",
        "\"\xff\"",
        "\"\xc3\"",
        "[" + std::string(MaxJsonNumberLength + 1, '1') + "]",
        "[0." + std::string(MaxJsonNumberLength, '0') + "]",
        "1e400",
        "-1.8e308",
        "0e400",
    };
    for (const auto& text : refused) {
        Document document;
        EXPECT_TRUE(ParseJsonText(document, text).IsError()) << text;
        EXPECT_TRUE(document.IsNull()) << text;
    }
    // The first text is a proper pair, the second an escaped backslash followed by plain letters,
    // and the third a NUL written as an escape, which is allowed where a raw NUL byte is not.
    const auto kept = ParseJsonOrFail(R"(["\ud83d\ude9c\u0041","\\udc00","\u0000x"])");
    EXPECT_EQ(std::u16string(kept[0].GetString()), u"\U0001F69CA");
    EXPECT_EQ(std::u16string(kept[1].GetString()), u"\\udc00");
    // The length must be passed along, because a string built from the pointer alone would end at
    // the NUL and be empty.
    EXPECT_EQ(std::u16string(kept[2].GetString(), kept[2].GetStringLength()), std::u16string(u"\0x", 2));
}

// Takes the same parsing rules through a whole reply, from the body bytes to the json member.
TEST(JsonText, AReplyBodyOfTheFormerCrashReadsAsZero)
{
    jov::cloud::RestGet get("/x");
    get.reply.status = 200;
    const std::string body = "{\"a\":0." + std::string(350, '0') + "}";
    get.reply.body.assign(body.begin(), body.end());
    // This call does the parsing, so json may be read only after it has returned true.
    ASSERT_TRUE(get.IsSuccessJson());
    EXPECT_EQ(get.json[u"a"].GetDouble(), 0.0);

    jov::cloud::RestGet nul("/x");
    nul.reply.status = 200;
    // The explicit length of 6 keeps the bytes behind the NUL. Cut off there, the body would be
    // "1", which is valid JSON, and the test would prove nothing.
    const std::string nulBody("1\0[[[[", 6);
    nul.reply.body.assign(nulBody.begin(), nulBody.end());
    EXPECT_FALSE(nul.IsSuccessJson());
}

} // namespace oesdk_test
