/*
 * Checks the value types that a QVariant carries through Qt's meta-type system: how they are
 * stored in settings, compared, sorted, aligned and converted. The fixture registers the types
 * before each test and fixes the default locale, so that results do not depend on the machine.
 * Ordering is tested by wrapping values in variants and asking the comparator registered for their
 * type, which catches a missing registration as well as a wrong order.
 */
#include "ValueTextTestSupport.h"

#include "gui/framework/ValueTypes.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace hl::gui {
namespace {

// Through the comparators registered with the meta-type system.
bool IsVariantLess(const QVariant& a, const QVariant& b)
{
    int result = 0;
    // QMetaType::compare returns false when the type has no registered comparator. The expectation
    // then reports it, where a bare zero result would pass for equal values. Both variants must
    // hold the same type, as only the first one's type id is handed over.
    EXPECT_TRUE(QMetaType::compare(a.constData(), b.constData(), a.userType(), &result));
    return result < 0;
}

class ValueTypesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCustomTypes(); }

    // Wraps the values in variants, sorts those and unwraps them again. std::sort does not keep
    // the order of equal values, so a test should not rely on where two equal ones end up.
    template <class T>
    static std::vector<T> SortedVariants(const std::vector<T>& values)
    {
        std::vector<QVariant> variants;
        for (const T& value : values) {
            variants.push_back(QVariant::fromValue(value));
        }
        std::sort(variants.begin(), variants.end(), &IsVariantLess);
        std::vector<T> sorted;
        for (const QVariant& variant : variants) {
            sorted.push_back(variant.value<T>());
        }
        return sorted;
    }

    // Set when the fixture is constructed, so before SetUp, and restored when the fixture goes
    // after each test.
    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
};

// Each type stored in the settings reads back as its default value.
TEST_F(ValueTypesTest, SettingsRoundTripGivesDefaults)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The values get content that differs from their defaults, so a default read back later shows
    // that the content was not kept.
    OptionItem option;
    option.value = 4;
    option.options = {{4, "four"}};
    ObjectItem object;
    object.flags = 1;
    NumberItem number;
    number.value = 2;
    number.type = NumberItem::Quantity;
    MultiOptionItem multi;
    multi.selected = {{1, "x"}};
    const std::vector<QVariant> values = {
        QVariant::fromValue(option),
        QVariant::fromValue(object),
        QVariant::fromValue(date::Date(2024, 5, 8)),
        QVariant::fromValue(date::TimeDuration::FromSeconds(5)),
        QVariant::fromValue(TimeItem {date::TimeDuration::FromSeconds(60)}),
        QVariant::fromValue(WorkDateItem {date::Date(2024, 5, 8), nullptr, WorkDateItem::Start}),
        QVariant::fromValue(WorkTimeDurationItem {date::TimeDuration::FromSeconds(9), nullptr}),
        QVariant::fromValue(HierarchyItem {"row", 2, true, true}),
        QVariant::fromValue(std::optional<bool>(true)),
        QVariant::fromValue(boost::posix_time::ptime(boost::gregorian::date(2024, 5, 8))),
        QVariant::fromValue(boost::posix_time::time_duration(1, 2, 3)),
        QVariant::fromValue(number),
        QVariant::fromValue(SymbolItem {"*"}),
        QVariant::fromValue(multi),
    };
    const QString file = folder.filePath("settings.ini");
    {
        QSettings settings(file, QSettings::IniFormat);
        for (std::size_t i = 0; i < values.size(); ++i) {
            settings.setValue(QString("value%1").arg(i), values[i]);
        }
        // Writes the pending values now: the status can then tell of a failed write, and the file
        // is there to be copied.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    // A copy under a new name is parsed afresh, not served from the cache of
    // the settings just written.
    const QString copy = folder.filePath("copy.ini");
    ASSERT_TRUE(QFile::copy(file, copy));
    QSettings settings(copy, QSettings::IniFormat);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QVariant read = settings.value(QString("value%1").arg(i));
        const int type = values[i].userType();
        ASSERT_EQ(read.userType(), type) << QMetaType::typeName(type);
        // Starts as unequal, because QMetaType::equals sets it to 0 only when the values are
        // equal. A QVariant made from a type id and a null pointer holds a default-constructed
        // value, which is what the read one is compared with.
        int order = 1;
        EXPECT_TRUE(QMetaType::equals(read.constData(), QVariant(type, nullptr).constData(), type, &order));
        EXPECT_EQ(order, 0) << QMetaType::typeName(type);
    }
}

TEST_F(ValueTypesTest, EqualityLeavesOutCalendarsAndFiltersWhereTheyDoNotCount)
{
    // Two distinct addresses with no calendar behind them. They may be compared as pointers, but
    // nothing called here may dereference them.
    const auto* one = reinterpret_cast<const domain::Calendar*>(0x10);
    const auto* other = reinterpret_cast<const domain::Calendar*>(0x20);
    const date::TimeDuration hour = date::TimeDuration::FromSeconds(3600);
    EXPECT_EQ(QVariant::fromValue(WorkTimeDurationItem {hour, one}), QVariant::fromValue(WorkTimeDurationItem {hour, other}));
    const date::Date day(2024, 5, 8);
    // For a date the calendar does count: the same day under two calendars is two different
    // values.
    EXPECT_NE(QVariant::fromValue(WorkDateItem {day, one}), QVariant::fromValue(WorkDateItem {day, other}));
    ObjectItem a;
    // One item has a filter and the other has none, yet they must be equal.
    a.filter = [](const domain::Object&) { return true; };
    ObjectItem b;
    EXPECT_EQ(QVariant::fromValue(a), QVariant::fromValue(b));
    NumberItem empty;
    NumberItem two;
    two.value = 2;
    EXPECT_NE(QVariant::fromValue(empty), QVariant::fromValue(two));
}

TEST_F(ValueTypesTest, VariantsSortByTheirTypesOrder)
{
    // An empty optional comes before both values, as std::optional itself orders them, and false
    // comes before true.
    EXPECT_EQ(SortedVariants<std::optional<bool>>({true, std::nullopt, false}),
        (std::vector<std::optional<bool>> {std::nullopt, false, true}));

    NumberItem empty;
    NumberItem one;
    one.value = 1;
    NumberItem minus;
    minus.value = -5;
    // The input order is 1, empty, -5 and the expected one empty, -5, 1. If the empty number were
    // taken as 0, it would land between the other two.
    const std::vector<NumberItem> numbers = SortedVariants<NumberItem>({one, empty, minus});
    EXPECT_FALSE(numbers[0].IsValid());
    EXPECT_EQ(numbers[1].value, -5);
    EXPECT_EQ(numbers[2].value, 1);

    // Keys and texts disagree on purpose. By key, or character by character, "Level 10" would come
    // before "Level 2"; the expected order reads the digits as numbers, so 2 comes before 10.
    const OptionMap options {{1, "Level 10"}, {2, "Level 2"}, {3, "level 2"}};
    OptionItem ten {1, options};
    OptionItem two {2, options};
    OptionItem lowerTwo {3, options};
    EXPECT_TRUE(IsVariantLess(QVariant::fromValue(two), QVariant::fromValue(ten)));
    // Texts that differ only in case are equivalent: neither is less than the other, although
    // their keys 2 and 3 differ.
    EXPECT_FALSE(two < lowerTwo);
    EXPECT_FALSE(lowerTwo < two);
    // A value without an option counts as an empty text.
    EXPECT_TRUE(IsVariantLess(QVariant::fromValue(OptionItem {7, options}), QVariant::fromValue(two)));

    // Case and digits at once: a plain character comparison would put "Row 10" first, both for its
    // capital and for its 1.
    EXPECT_TRUE(IsVariantLess(QVariant::fromValue(HierarchyItem {"row 2"}), QVariant::fromValue(HierarchyItem {"Row 10"})));
    EXPECT_TRUE(IsVariantLess(QVariant::fromValue(SymbolItem {"s2"}), QVariant::fromValue(SymbolItem {"s10"})));
    // Nothing is selected in either item, so only their options can order them: the item whose
    // options begin the other's list comes first.
    MultiOptionItem shorter;
    shorter.options = {{1, "a"}};
    MultiOptionItem longer;
    longer.options = {{1, "a"}, {2, "b"}};
    EXPECT_TRUE(IsVariantLess(QVariant::fromValue(shorter), QVariant::fromValue(longer)));
}

TEST_F(ValueTypesTest, AlignsNumbersDatesAndDurationsRight)
{
    // A bare QTime is expected on the left and a TimeItem on the right, so a type's alignment
    // cannot be inferred from its holding a time.
    const std::pair<int, bool> cases[] = {
        {QMetaType::Int, true},
        {QMetaType::Double, true},
        {QMetaType::QDate, true},
        {QMetaType::QDateTime, true},
        {QMetaType::QTime, false},
        {QMetaType::Bool, false},
        {QMetaType::QString, false},
        {qMetaTypeId<TimeItem>(), true},
        {qMetaTypeId<NumberItem>(), true},
        {qMetaTypeId<WorkDateItem>(), true},
        {qMetaTypeId<boost::posix_time::time_duration>(), true},
        {qMetaTypeId<OptionItem>(), false},
        {qMetaTypeId<ObjectItem>(), false},
    };
    for (const auto& [type, right] : cases) {
        EXPECT_EQ(IsRightAligned(type), right) << QMetaType::typeName(type);
    }
}

TEST_F(ValueTypesTest, ConvertersGiveTextsDatesAndNumbers)
{
    NumberItem empty;
    EXPECT_EQ(QVariant::fromValue(empty).toDouble(), 0);
    NumberItem half;
    half.value = 0.5;
    half.type = NumberItem::Percentage;
    // A percentage is held as a fraction: 0.5 converts to the number 0.5, while its text is "50%".
    EXPECT_EQ(QVariant::fromValue(half).toDouble(), 0.5);
    EXPECT_EQ(QVariant::fromValue(half).toString(), "50%");
    EXPECT_TRUE(QVariant::fromValue(SymbolItem {"#"}).canConvert<QString>());
    EXPECT_EQ(QVariant::fromValue(SymbolItem {"#"}).toString(), "#");
    // The expected time is in UTC. QDateTime compares instants, so a converter that gave 10:00
    // local time would fail wherever the local zone is not UTC.
    const QDateTime expected(QDate(2024, 5, 8), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(QVariant::fromValue(date::Date(2024, 5, 8, 10)).toDateTime(), expected);
    EXPECT_EQ(QVariant::fromValue(WorkDateItem {date::Date(2024, 5, 8, 10)}).toDateTime(), expected);
    EXPECT_EQ(QVariant::fromValue(boost::posix_time::ptime(boost::gregorian::date(2024, 5, 8), boost::posix_time::hours(10)))
                  .toDateTime(),
        expected);
    EXPECT_FALSE(QVariant::fromValue(date::Date()).toDateTime().isValid());
    // A value of another type reads as the default.
    const NumberItem fromText = qvariant_cast<NumberItem>(QVariant(QString("x")));
    EXPECT_FALSE(fromText.IsValid());
    EXPECT_EQ(fromText.decimals, -1);
    // An int, unlike the text above, does convert: 3 becomes an ObjectItem with its flags set to
    // 3.
    EXPECT_EQ(qvariant_cast<ObjectItem>(QVariant(3)).flags, 3);
}

} // namespace
} // namespace hl::gui
