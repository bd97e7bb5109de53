#include "ExpectFailure.h"

#include "MementoTestAccess.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "geometry/Point.h"
#include "serialization/Exception.h"
#include "serialization/Memento.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using hl::serialization::test::ExpectFailure;

using namespace hl::serialization;
using hl::serialization::test::ExpectInvalidFieldFormat;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

namespace {

enum class Shade { Light = 3, Dark = -4 };

class MementoTest : public ::testing::Test, protected MementoFixtureBase {
};

} // namespace

TEST_F(MementoTest, OperationsGuardTypedAccess)
{
    Memento store = Storing();
    EXPECT_TRUE(store.IsStoring());
    store.Set("x", 1);
    ExpectFailure([&] { int x = 0; store.Get("x", x); }, "m_operation == RESTORE || m_operation == VALIDATE");

    Memento restore = Restoring();
    EXPECT_EQ(restore.GetVersion(), 1);
    ExpectFailure([&] { restore.Set("y", 1); }, "m_operation == STORE");
    EXPECT_EQ(restore.Get<int>("x"), 1);
    ExpectFailure([&] { restore.Get<int>("absent"); }, "false");
    int untouched = 9;
    EXPECT_FALSE(restore.Get("absent", untouched));
    EXPECT_EQ(untouched, 9);

    // Field-level calls work under every operation; the Date overloads go through Set.
    Memento clear = MementoTestAccess::Make(m_snapshot, m_object, Memento::CLEAR);
    clear.StoreField("z", 2.5);
    ExpectFailure([&] { clear.StoreField("d", hl::date::Date::Min()); }, "m_operation == STORE");
    ExpectFailure([&] { store.Set("x", 2); }, "field already exists");
}

TEST_F(MementoTest, EachValueTypeHasOneFieldType)
{
    Memento memento = Storing();
    memento.StoreField("bool", true);
    memento.StoreField("int8", static_cast<signed char>(-5));
    memento.StoreField("uint8", static_cast<unsigned char>(5));
    memento.StoreField("int16", static_cast<short>(-5));
    memento.StoreField("uint16", static_cast<unsigned short>(5));
    memento.StoreField("int32", -5);
    memento.StoreField("uint32", 5u);
    memento.StoreField("int64", -5LL);
    memento.StoreField("uint64", std::size_t{5});
    memento.StoreField("float", 1.5f);
    memento.StoreField("double", 1.5);
    memento.StoreField("enum", Shade::Dark);
    memento.StoreField("text", "literal");
    memento.StoreField("null");
    const std::pair<const char*, SnapshotField::Type> expected[] = {
        {"bool", SnapshotField::FT_BOOL},
        {"int8", SnapshotField::FT_INT8},
        {"uint8", SnapshotField::FT_UINT8},
        {"int16", SnapshotField::FT_INT16},
        {"uint16", SnapshotField::FT_UINT16},
        {"int32", SnapshotField::FT_INT32},
        {"uint32", SnapshotField::FT_UINT32},
        {"int64", SnapshotField::FT_INT64},
        {"uint64", SnapshotField::FT_UINT64},
        {"float", SnapshotField::FT_FLOAT},
        {"double", SnapshotField::FT_DOUBLE},
        {"enum", SnapshotField::FT_INT32},
        {"text", SnapshotField::FT_STRING},
        {"null", SnapshotField::FT_NULL},
    };
    for (const auto& [id, type] : expected) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Field(id).GetType(), type);
        EXPECT_TRUE(Field(id).IsValid());
    }
    EXPECT_EQ(FieldValueAs<std::uint8_t>("bool"), 1);
    EXPECT_EQ(FieldValueAs<std::int32_t>("enum"), -4);
    EXPECT_EQ(Field("text").GetString(), "literal");
    EXPECT_EQ(Restoring().Get<Shade>("enum"), Shade::Dark);
}

TEST_F(MementoTest, StoredInt32ConvertsToEveryNumberButBool)
{
    AddRaw("seven", SnapshotField::FT_INT32, std::int32_t{7});
    AddRaw("one", SnapshotField::FT_INT32, std::int32_t{1});
    AddRaw("zero", SnapshotField::FT_INT32, std::int32_t{0});
    AddRaw("two", SnapshotField::FT_INT32, std::int32_t{2});
    AddRaw("minusOne", SnapshotField::FT_INT32, std::int32_t{-1});
    const Memento memento = Restoring();
    EXPECT_EQ(memento.Get<signed char>("seven"), 7);
    EXPECT_EQ(memento.Get<unsigned char>("seven"), 7);
    EXPECT_EQ(memento.Get<short>("seven"), 7);
    EXPECT_EQ(memento.Get<unsigned short>("seven"), 7);
    EXPECT_EQ(memento.Get<unsigned int>("seven"), 7u);
    EXPECT_EQ(memento.Get<std::int64_t>("seven"), 7);
    EXPECT_EQ(memento.Get<std::uint64_t>("seven"), 7u);
    EXPECT_EQ(memento.Get<float>("seven"), 7.0f);
    EXPECT_EQ(memento.Get<double>("seven"), 7.0);
    EXPECT_TRUE(memento.Get<bool>("one"));
    EXPECT_FALSE(memento.Get<bool>("zero"));
    for (const char* id : {"seven", "two", "minusOne"}) {
        SCOPED_TRACE(id);
        bool value = true;
        ExpectInvalidFieldFormat([&] { memento.Get(id, value); });
        EXPECT_TRUE(value) << "target must stay untouched";
    }
}

TEST_F(MementoTest, NumberConversionsCheckRanges)
{
    AddRaw("maxUint32", SnapshotField::FT_UINT32, std::numeric_limits<std::uint32_t>::max());
    AddRaw("maxInt32", SnapshotField::FT_UINT32, std::uint32_t{2147483647});
    AddRaw("int8MinusOne", SnapshotField::FT_INT8, std::int8_t{-1});
    AddRaw("d2.9", SnapshotField::FT_DOUBLE, 2.9);
    AddRaw("d-2.9", SnapshotField::FT_DOUBLE, -2.9);
    AddRaw("d1.5", SnapshotField::FT_DOUBLE, 1.5);
    AddRaw("d2.0", SnapshotField::FT_DOUBLE, 2.0);
    AddRaw("d1e40", SnapshotField::FT_DOUBLE, 1e40);
    AddRaw("dNaN", SnapshotField::FT_DOUBLE, std::numeric_limits<double>::quiet_NaN());
    AddRaw("fMin32", SnapshotField::FT_FLOAT, -2147483648.0f);
    AddRaw("dMin32", SnapshotField::FT_DOUBLE, -2147483648.0);
    AddRaw("boolByte", SnapshotField::FT_BOOL, std::uint8_t{5});
    const Memento memento = Restoring();

    int number = 0;
    ExpectInvalidFieldFormat([&] { memento.Get("maxUint32", number); });
    EXPECT_EQ(memento.Get<int>("maxInt32"), 2147483647);
    unsigned int unsignedNumber = 0;
    ExpectInvalidFieldFormat([&] { memento.Get("int8MinusOne", unsignedNumber); });
    EXPECT_EQ(memento.Get<std::int64_t>("int8MinusOne"), -1);
    EXPECT_EQ(memento.Get<int>("d2.9"), 2);
    EXPECT_EQ(memento.Get<int>("d-2.9"), -2);
    EXPECT_TRUE(memento.Get<bool>("d1.5"));
    bool flag = false;
    ExpectInvalidFieldFormat([&] { memento.Get("d2.0", flag); });
    float single = 0;
    ExpectInvalidFieldFormat([&] { memento.Get("d1e40", single); });
    ExpectInvalidFieldFormat([&] { memento.Get("dNaN", single); });
    ExpectInvalidFieldFormat([&] { memento.Get("dNaN", number); });
    EXPECT_TRUE(std::isnan(memento.Get<double>("dNaN")));
    // The lower bound -2^31 - 1 rounds to -2^31 in float, so the float value is out of range.
    ExpectInvalidFieldFormat([&] { memento.Get("fMin32", number); });
    EXPECT_EQ(memento.Get<int>("dMin32"), std::numeric_limits<int>::min());
    EXPECT_TRUE(memento.Get<bool>("boolByte"));
    EXPECT_EQ(memento.Get<int>("boolByte"), 5);
}

TEST_F(MementoTest, NumbersFromTextAndRefusedTypes)
{
    Memento store = Storing();
    store.StoreField("42", std::string("42"));
    store.StoreField("spaced", std::string(" 42"));
    store.StoreField("plus", std::string("+42"));
    store.StoreField("TRUE", std::string("TRUE"));
    store.StoreField("uuid", boost::uuids::uuid{});
    store.StoreField("null");
    const Memento memento = Restoring();
    EXPECT_EQ(memento.Get<int>("42"), 42);
    EXPECT_TRUE(memento.Get<bool>("TRUE"));
    int number = 3;
    for (const char* id : {"spaced", "plus", "uuid", "null"}) {
        SCOPED_TRACE(id);
        ExpectInvalidFieldFormat([&] { memento.Get(id, number); });
    }
    EXPECT_EQ(number, 3);
}

TEST_F(MementoTest, TextsBinariesAndUuids)
{
    const auto uuid = boost::uuids::string_generator()("abcdef01-2345-6789-abcd-ef0123456789");
    Memento store = Storing();
    store.StoreField("bool", false);
    store.StoreField("base64", std::string("YWJj"));
    store.StoreField("uuidText", std::string("{ABCDEF01-2345-6789-ABCD-EF0123456789}"));
    store.StoreField("badUuid", std::string("abcdef01-23456789-abcd-ef0123456789"));
    store.StoreField("uuid", uuid);
    store.StoreField("bytes", std::vector<std::uint8_t>{0, 255});
    const Memento memento = Restoring();
    std::string text = "kept";
    ExpectInvalidFieldFormat([&] { memento.Get("bool", text); });
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(memento.Get<std::vector<std::uint8_t>>("base64"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(memento.Get<std::vector<std::uint8_t>>("bytes"), (std::vector<std::uint8_t>{0, 255}));
    EXPECT_EQ(memento.Get<boost::uuids::uuid>("uuidText"), uuid);
    EXPECT_EQ(memento.Get<boost::uuids::uuid>("uuid"), uuid);
    boost::uuids::uuid target{};
    ExpectInvalidFieldFormat([&] { memento.Get("badUuid", target); });
    ExpectInvalidFieldFormat([&] { memento.Get("bool", target); });
}

TEST_F(MementoTest, ColoursFromTextAndNumbers)
{
    Memento store = Storing();
    const char* texts[] = {"#80ff0000", "0x80ff0000", "0X80ff0000", "80FF0000"};
    for (const char* text : texts) {
        store.StoreField(text, std::string(text));
    }
    store.StoreField("hashOnly", std::string("#"));
    store.StoreField("empty", std::string());
    store.StoreField("nineDigits", std::string("#1ffffffff"));
    store.StoreField("number", 0x80ff0000u);
    store.StoreField("color", Color(0x01020304));
    const Memento memento = Restoring();
    for (const char* text : texts) {
        EXPECT_EQ(memento.Get<Color>(text), Color(0x80ff0000)) << text;
    }
    EXPECT_EQ(memento.Get<Color>("number"), Color(0x80ff0000));
    EXPECT_EQ(memento.Get<Color>("color"), Color(0x01020304));
    Color color;
    for (const char* id : {"hashOnly", "empty", "nineDigits"}) {
        SCOPED_TRACE(id);
        ExpectInvalidFieldFormat([&] { memento.Get(id, color); });
    }
}

TEST_F(MementoTest, TimesFromNumbersAndTexts)
{
    Memento store = Storing();
    store.StoreField("day", 86400);
    store.StoreField("minusOne", -1);
    store.StoreField("huge", std::numeric_limits<std::uint64_t>::max());
    store.StoreField("empty", std::string());
    store.StoreField("-inf", std::string("-inf"));
    store.StoreField("+inf", std::string("+inf"));
    store.StoreField("isoText", std::string("2021-03-04T07:05:09.250000"));
    store.StoreField("durationText", std::string("-01:30:00"));
    const Memento memento = Restoring();
    EXPECT_EQ(memento.Get<ptime>("day"), ptime(boost::gregorian::date(1970, 1, 2)));
    EXPECT_EQ(memento.Get<time_duration>("day"), boost::posix_time::hours(24));
    ptime time;
    time_duration duration;
    ExpectInvalidFieldFormat([&] { memento.Get("minusOne", duration); });
    ExpectInvalidFieldFormat([&] { memento.Get("minusOne", time); });
    ExpectInvalidFieldFormat([&] { memento.Get("huge", time); });
    ExpectInvalidFieldFormat([&] { memento.Get("huge", duration); });
    EXPECT_TRUE(memento.Get<ptime>("empty").is_not_a_date_time());
    EXPECT_TRUE(memento.Get<time_duration>("empty").is_not_a_date_time());
    EXPECT_TRUE(memento.Get<ptime>("-inf").is_neg_infinity());
    EXPECT_TRUE(memento.Get<ptime>("+inf").is_pos_infinity());
    EXPECT_TRUE(memento.Get<time_duration>("+inf").is_pos_infinity());
    EXPECT_EQ(memento.Get<ptime>("isoText"),
        ptime(boost::gregorian::date(2021, 3, 4), time_duration(7, 5, 9) + boost::posix_time::milliseconds(250)));
    EXPECT_EQ(memento.Get<time_duration>("durationText"), -boost::posix_time::minutes(90));
}

TEST_F(MementoTest, DatesAreClampedToTheHorizon)
{
    using hl::date::Date;
    Memento store = Storing();
    store.StoreField("before", ptime(boost::gregorian::date(1999, 12, 31), boost::posix_time::hours(23)));
    store.StoreField("after", ptime(boost::gregorian::date(2100, 1, 1)));
    store.StoreField("inside", ptime(boost::gregorian::date(2050, 6, 1), boost::posix_time::hours(12)));
    store.StoreField("none", ptime());
    store.StoreField("minusInfinity", ptime(boost::posix_time::neg_infin));
    store.StoreField("plusInfinity", ptime(boost::posix_time::pos_infin));
    store.Set("date", Date(2024, 5, 6, 7, 8, 9));
    store.Set("duration", hl::date::TimeDuration::FromSeconds(std::int64_t{90}));
    const Memento memento = Restoring();
    EXPECT_EQ(memento.Get<Date>("before"), Date::Min());
    EXPECT_EQ(memento.Get<Date>("after"), Date::Max());
    EXPECT_EQ(memento.Get<Date>("inside"), Date(2050, 6, 1, 12, 0, 0));
    EXPECT_FALSE(memento.Get<Date>("none").IsValid());
    EXPECT_EQ(memento.Get<Date>("minusInfinity"), Date::Min());
    EXPECT_EQ(memento.Get<Date>("plusInfinity"), Date::Max());
    EXPECT_EQ(Field("date").GetType(), SnapshotField::FT_DATE);
    EXPECT_EQ(memento.Get<Date>("date"), Date(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(Field("duration").GetType(), SnapshotField::FT_DURATION);
    EXPECT_EQ(memento.Get<hl::date::TimeDuration>("duration").GetTotalSeconds(), 90);
}

TEST_F(MementoTest, PointsArePairsOfDoubles)
{
    Memento store = Storing();
    store.Set("p", hl::geometry::Point(1.5, -2.0));
    EXPECT_EQ(Field("p").GetType(), SnapshotField::FT_CONTAINER);
    EXPECT_EQ(Field("p").GetSize(), 2u);
    EXPECT_EQ(Field("p[1]").GetType(), SnapshotField::FT_DOUBLE);
    store.Set("three", std::tuple<double, double, double>(1, 2, 3));
    store.StoreContainer("short", 1);
    store.StoreField("short[0]", 4.0);
    const Memento memento = Restoring();
    const auto point = memento.Get<hl::geometry::Point>("p");
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, -2.0);
    hl::geometry::Point target;
    ExpectInvalidFieldFormat([&] { memento.Get("three", target); });
    const auto partial = memento.Get<hl::geometry::Point>("short");
    EXPECT_EQ(partial.x, 4.0);
    EXPECT_EQ(partial.y, 0.0);
}

TEST_F(MementoTest, OptionalsUseNullFields)
{
    Memento store = Storing();
    store.Set("empty", std::optional<double>());
    store.Set("full", std::optional<double>(2.5));
    EXPECT_EQ(Field("empty").GetType(), SnapshotField::FT_NULL);
    EXPECT_EQ(Field("full").GetType(), SnapshotField::FT_DOUBLE);
    const Memento memento = Restoring();
    std::optional<double> value = 1.0;
    EXPECT_TRUE(memento.Get("empty", value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(memento.Get("full", value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(memento.Get("absent", value));
    EXPECT_EQ(value, 2.5);
}

TEST_F(MementoTest, AnyValuesRoundTripByContent)
{
    const std::any nested = std::vector<std::any>{1, std::string("two")};
    Memento store = Storing();
    store.StoreField("nested", nested);
    store.StoreField("empty", std::any());
    store.StoreField("colour", std::any(Color(7)));
    ExpectFailure([&] { store.StoreField("unsupported", std::any('c')); }, "false");
    EXPECT_EQ(Field("nested").GetType(), SnapshotField::FT_CONTAINER);
    EXPECT_EQ(Field("nested").GetSize(), 2u);
    EXPECT_EQ(Field("nested[0]").GetType(), SnapshotField::FT_INT32);
    EXPECT_EQ(Field("nested[1]").GetType(), SnapshotField::FT_STRING);
    EXPECT_EQ(Field("empty").GetType(), SnapshotField::FT_NULL);

    const Memento memento = Restoring();
    std::any restored;
    ASSERT_TRUE(memento.Get("nested", restored));
    EXPECT_TRUE(AreEqual(restored, nested));
    std::any colour;
    ASSERT_TRUE(memento.Get("colour", colour));
    EXPECT_EQ(std::any_cast<Color>(colour), Color(7));
    std::any empty = 5;
    ASSERT_TRUE(memento.Get("empty", empty));
    EXPECT_FALSE(empty.has_value());
}

TEST(MementoFunctions, AreEqualComparesTypeThenContent)
{
    EXPECT_TRUE(AreEqual(std::any(), std::any()));
    EXPECT_FALSE(AreEqual(std::any(1), std::any(1u)));
    EXPECT_FALSE(AreEqual(std::any(), std::any(0)));
    EXPECT_TRUE(AreEqual(std::any(std::string("a")), std::any(std::string("a"))));
    EXPECT_FALSE(AreEqual(std::any(std::vector<std::any>{1, 2}), std::any(std::vector<std::any>{1, 3})));
    EXPECT_FALSE(AreEqual(std::any(std::vector<std::any>{1}), std::any(std::vector<std::any>{1, 1})));
    EXPECT_THROW(AreEqual(std::any('c'), std::any('c')), std::runtime_error);
}

TEST(MementoFunctions, IndexedFieldIdsNest)
{
    EXPECT_EQ(MakeIndexedFieldId("points", 12), "points[12]");
    EXPECT_EQ(MakeIndexedFieldId(MakeIndexedFieldId("points", 2), 0), "points[2][0]");
    EXPECT_FALSE(LessByObjectId(nullptr, nullptr));
}

TEST_F(MementoTest, ContainerSizeOfAnyField)
{
    Memento store = Storing();
    store.StoreContainer("three", 3);
    store.StoreField("five", 5);
    store.StoreField("letters", std::string("abc"));
    store.StoreField("negative", -1);
    const Memento memento = Restoring();
    EXPECT_FALSE(memento.GetContainerSize("absent"));
    EXPECT_EQ(memento.GetContainerSize("three"), 3u);
    EXPECT_EQ(memento.GetContainerSize("five"), 5u);
    EXPECT_EQ(memento.GetContainerSize("letters"), 0u);
    EXPECT_EQ(memento.GetContainerSize("negative"), 0u);
}
