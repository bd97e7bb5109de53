/*
 * Checks the way of a property value between a domain object and a gui cell, in both directions.
 * The first fixture works on tasks of a sample document: it writes Qt values by property name
 * inside an edit, then reads them back through GetPropertyValue or from the object itself. The
 * second needs no document: it describes a property with a bare PropertyInfo and checks the
 * variant made from a std::any, the std::any made from an edited variant, and the variant type
 * picked for a column. Because results are unpacked with std::any_cast or compared by userType, a
 * right value of the wrong type fails too.
 */
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyValue.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/Registrations.h"
#include "gui/framework/ValueTypes.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "serialization/Color.h"
#include "serialization/ObjectFactory.h"

#include <QColor>
#include <QDate>
#include <QStringList>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using hl::gui::GetPropertyValue;
using hl::gui::NumberItem;
using hl::gui::ObjectItem;
using hl::gui::OptionItem;
using hl::gui::SetPropertyValue;
using hl::gui::WorkDateItem;
namespace test = hl::gui::test;

class PropertyValueAccessTest : public ::testing::Test {
protected:
    // Runs once per test, as gtest makes a new fixture each time, so the registration has to bear
    // being repeated. m_document is already built when this body starts.
    PropertyValueAccessTest() { hl::gui::RegisterCustomTypes(); }

    // Creates the task under the project's root task, inside an edit. The pointer is filled in by
    // the lambda through a reference, so this relies on Edit having run it before returning.
    hl::domain::Task* MakeTaskWithoutMaterial()
    {
        hl::domain::Task* task = nullptr;
        m_document.Edit("Task", [&] {
            task = hl::serialization::Create<hl::domain::Task>(*m_document.GetProject().rootTask());
        });
        return task;
    }

    test::SampleViewDocument m_document;
};

TEST_F(PropertyValueAccessTest, TaskColorIsItsMaterialsUnlessTheMaterialIsTheNullOne)
{
    hl::domain::Task* plain = MakeTaskWithoutMaterial();
    // "Without material" covers two states: a null pointer, or a material that reports itself
    // invisible. In both, the colour has to stay with the task.
    ASSERT_TRUE(plain->material() == nullptr || plain->material()->IsInvisible());
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    hl::domain::Material* rock = m_document.GetSample().rock;
    // Reads the material anew at each call, so later checks see the edit, while "before" keeps the
    // colour from ahead of it.
    const auto rockColor = [&] { return std::any_cast<hl::serialization::Color>(rock->GetPropertyValue("color")); };
    const hl::serialization::Color before = rockColor();

    m_document.Edit("Colors", [&] {
        EXPECT_TRUE(SetPropertyValue(*plain, "color", QColor(Qt::red)));
        // The cut task uses the rock material, so this write is expected to land in the material
        // and not in the task.
        EXPECT_TRUE(SetPropertyValue(*cut, "color", QColor(Qt::blue)));
    });

    bool editable = false;
    const std::any own = GetPropertyValue(*plain, "color", &editable);
    EXPECT_EQ(std::any_cast<hl::serialization::Color>(own), hl::gui::ToColor(QColor(Qt::red)));
    EXPECT_EQ(rockColor(), hl::gui::ToColor(QColor(Qt::blue))) << "the material took the task's colour";
    // Guards against a sample whose rock was blue from the start, where the check above would pass
    // without any write.
    EXPECT_NE(rockColor(), before);
    // Reset, so that the true expected below can only come from the second read.
    editable = false;
    EXPECT_EQ(std::any_cast<hl::serialization::Color>(GetPropertyValue(*cut, "color", &editable)), rockColor());
    EXPECT_TRUE(editable);
}

TEST_F(PropertyValueAccessTest, ValuesAndEditableFlagsByKindOfName)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    const auto* presentation =
        hl::gui::PropertyManager::GetInstance().FindClassProperties(hl::domain::Task::ClassId());
    ASSERT_NE(presentation, nullptr);
    // Precondition of the first row below: fontBold must be known to the class, or there would be
    // no default to fall back on.
    ASSERT_TRUE(presentation->contains("fontBold"));
    // Value and editable flag are independent: custom/notThere has no value yet may be written,
    // while predecessors has a value but may not.
    const struct {
        const char* name;
        bool hasValue;
        bool editable;
    } cases[] = {
        {"fontBold", true, true},          // the class default of a presentation property
        {"custom/notThere", false, true},  // a user's property the object lacks
        {"noSuchProperty", false, false},  // neither: the flag is left alone
        {"predecessors", true, false},     // a text form that cannot be read back
        {"name", true, true},
    };
    for (const auto& c : cases) {
        bool editable = false;
        const std::any value = GetPropertyValue(*cut, c.name, &editable);
        EXPECT_EQ(value.has_value(), c.hasValue) << c.name;
        EXPECT_EQ(editable, c.editable) << c.name;
    }
    // The flag pointer may be null when the caller doesn't care. The cast also pins the default as
    // a real bool, here false.
    EXPECT_FALSE(std::any_cast<bool>(GetPropertyValue(*cut, "fontBold", nullptr)));
    // The loop starts its flag at false and so can't tell "left alone" from "set to false";
    // starting at true does.
    bool untouched = true;
    GetPropertyValue(*cut, "noSuchProperty", &untouched);
    EXPECT_TRUE(untouched);
}

// The name decides the stored type, not the variant: the same WorkDateItem becomes a ptime under
// custom/due but a Date under actualStartTime.
TEST_F(PropertyValueAccessTest, WrittenValuesTakeTheTypesTheirNamesAsk)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    const hl::date::Date day(2026, 3, 4);
    WorkDateItem item;
    item.date = day;
    m_document.Edit("Write", [&] {
        EXPECT_TRUE(SetPropertyValue(*cut, "custom/due", QVariant::fromValue(item)));
        EXPECT_TRUE(SetPropertyValue(*cut, "actualStartTime", QVariant::fromValue(item)));
        // For a built-in name the "_u" is dropped on the way in: 12.5 is read back below from
        // startStation, as an optional<double>.
        EXPECT_TRUE(SetPropertyValue(*cut, "startStation_u", 12.5));
        EXPECT_TRUE(SetPropertyValue(*cut, "custom/cost_u", 7.5));
        // An invalid variant is refused, and the refusal must not leave an empty property behind;
        // GetProperty returning null below shows that.
        EXPECT_FALSE(SetPropertyValue(*cut, "custom/nothing", QVariant()));
        EXPECT_FALSE(SetPropertyValue(*cut, "predecessors", QStringList {"x"})) << "no way back from the texts";
    });
    EXPECT_EQ(std::any_cast<boost::posix_time::ptime>(cut->GetPropertyValue("custom/due")), day.GetTime());
    EXPECT_EQ(std::any_cast<hl::date::Date>(cut->GetPropertyValue("actualStartTime")), day);
    EXPECT_EQ(std::any_cast<std::optional<double>>(cut->GetPropertyValue("startStation")), 12.5);
    // A user's "_u" name keeps a plain number, which a project file can hold.
    EXPECT_DOUBLE_EQ(std::any_cast<double>(cut->GetPropertyValue("custom/cost_u")), 7.5);
    EXPECT_EQ(cut->GetProperty("custom/nothing"), nullptr);
    EXPECT_EQ(hl::gui::MakeCustomPropertyName("Cost per m"), "custom/Cost per m");
}

class PropertyVariantTest : public ::testing::Test {
protected:
    PropertyVariantTest()
    {
        test::EnsureShellTestApplication();
        hl::gui::RegisterCustomTypes();
        // The classes whose properties are looked up by class id.
        hl::gui::RegisterClasses();
    }

    // Keeping the address of the type_info is fine, since typeid results live until the program
    // ends. A reference also needs its classId, which the tests set themselves.
    static hl::serialization::PropertyInfo Info(const char* name, const std::type_info& type, bool isEnum = false)
    {
        hl::serialization::PropertyInfo info;
        info.name = name;
        info.type = &type;
        info.isEnum = isEnum;
        return info;
    }

    // Converts with null for the last two arguments, so the result rests on the name, the declared
    // type and the value alone.
    static QVariant Show(const char* name, const std::type_info& type, const std::any& value)
    {
        return hl::gui::PropertyValueToQVariant(Info(name, type), value, nullptr, nullptr);
    }
};

TEST_F(PropertyVariantTest, CellValuesByDeclaredType)
{
    // A flag that differs over a selection is a three-state box.
    const QVariant differing = Show("milestone", typeid(bool), std::any());
    // Must stop the test on a mismatch: value<T>() on a variant of another type can yield a
    // default optional, which is empty and would pass the next check.
    ASSERT_EQ(differing.userType(), qMetaTypeId<std::optional<bool>>());
    EXPECT_FALSE(differing.value<std::optional<bool>>().has_value());

    // The declared type and the name choose the format, not the value. completion and custom/rate
    // are both doubles, yet only the first is a percentage, and it keeps 0.25 instead of 25.
    // custom/count holds a plain int 7 but is nullable because it is declared optional<int>. A
    // string under a double gives an empty number, not an exception.
    const struct {
        const char* name;
        const std::type_info* type;
        std::any value;
        NumberItem::Type format;
        int decimals;
        bool nullable;
        std::optional<double> shown;
    } numbers[] = {
        {"completion", &typeid(double), 0.25, NumberItem::Percentage, 0, false, 0.25},
        {"custom/rate", &typeid(double), 1.5, NumberItem::Number, -128, false, 1.5},
        {"delay", &typeid(double), std::string("no number"), NumberItem::Number, -1, false, std::nullopt},
        {"quantity", &typeid(hl::domain::Quantity), hl::domain::Quantity(), NumberItem::Quantity, -1, false,
            std::nullopt},
        {"quantity", &typeid(hl::domain::Quantity), hl::domain::Quantity(4.0, "m3"), NumberItem::Quantity, -1,
            false, 4.0},
        {"custom/count", &typeid(std::optional<int>), 7, NumberItem::Integer, -1, true, 7.0},
        {"custom/level", &typeid(std::optional<double>), std::optional<double>(), NumberItem::Number, -1, true,
            std::nullopt},
    };
    for (const auto& c : numbers) {
        const QVariant shown = Show(c.name, *c.type, c.value);
        ASSERT_EQ(shown.userType(), qMetaTypeId<NumberItem>()) << c.name;
        const auto item = shown.value<NumberItem>();
        EXPECT_EQ(item.type, c.format) << c.name;
        EXPECT_EQ(item.decimals, c.decimals) << c.name;
        EXPECT_EQ(item.nullable, c.nullable) << c.name;
        // Compares optionals, so an expected nullopt matches only an empty item, not a 0.
        EXPECT_EQ(item.value, c.shown) << c.name;
    }
    EXPECT_EQ(Show("quantity", typeid(hl::domain::Quantity), hl::domain::Quantity(4.0, "m3")).value<NumberItem>().unit,
        "m3");

    // With no value the cell is still a date item, carrying an invalid date and the display format
    // from the settings.
    const QVariant emptyDate = Show("actualStartTime", typeid(hl::date::Date), std::any());
    ASSERT_EQ(emptyDate.userType(), qMetaTypeId<WorkDateItem>());
    EXPECT_FALSE(emptyDate.value<WorkDateItem>().date.IsValid());
    EXPECT_EQ(emptyDate.value<WorkDateItem>().format, hl::gui::GetApplicationSettings().dateTimeFormat);

    hl::serialization::PropertyInfo reference = Info("material", typeid(hl::serialization::StateObject*));
    reference.classId = hl::domain::Material::ClassId();
    // The cast matters: std::any(nullptr) would hold a nullptr_t, not the StateObject pointer that
    // the property declares.
    const QVariant none = hl::gui::PropertyValueToQVariant(
        reference, std::any(static_cast<hl::serialization::StateObject*>(nullptr)), nullptr, nullptr);
    ASSERT_EQ(none.userType(), qMetaTypeId<ObjectItem>());
    EXPECT_TRUE(none.value<ObjectItem>().objectId.is_nil());
    EXPECT_EQ(none.value<ObjectItem>().flags, ObjectItem::AllowNone | ObjectItem::AllowNew);
    // The way back gives a typed null pointer, so clearing a reference stays distinct from having
    // no value at all.
    EXPECT_EQ(std::any_cast<hl::serialization::StateObject*>(hl::gui::QVariantToPropertyValue(none)), nullptr);

    EXPECT_FALSE(Show("points", typeid(std::vector<int>), std::vector<int> {1}).isValid()) << "no cell for it";
}

// An int property with option texts stores the chosen number, a string property the chosen text;
// the item's mode tells the conversion back which one to take.
TEST_F(PropertyVariantTest, OptionTextsMakeChoicesThatStoreValueOrText)
{
    const QVariant missing = Show("lineStyle", typeid(int), std::any());
    ASSERT_EQ(missing.userType(), qMetaTypeId<OptionItem>());
    EXPECT_EQ(missing.value<OptionItem>().mode, OptionItem::Value);
    // -1 marks that no option is chosen; the list of options is filled all the same.
    EXPECT_EQ(missing.value<OptionItem>().value, -1);
    EXPECT_FALSE(missing.value<OptionItem>().options.empty());
    OptionItem chosen = Show("lineStyle", typeid(int), 2).value<OptionItem>();
    EXPECT_EQ(chosen.value, 2);
    // Changes the value alone, as picking another entry would; the mode set by Show stays and
    // makes the result an int.
    chosen.value = 3;
    EXPECT_EQ(std::any_cast<int>(hl::gui::QVariantToPropertyValue(QVariant::fromValue(chosen))), 3);

    const QVariant unit = Show("unit", typeid(std::string), std::string("m3"));
    ASSERT_EQ(unit.userType(), qMetaTypeId<OptionItem>());
    OptionItem unitItem = unit.value<OptionItem>();
    EXPECT_EQ(unitItem.mode, OptionItem::Text);
    EXPECT_EQ(unitItem.text, "m3");
    unitItem.text = "t";
    EXPECT_EQ(std::any_cast<std::string>(hl::gui::QVariantToPropertyValue(QVariant::fromValue(unitItem))), "t");
}

TEST_F(PropertyVariantTest, EditedValuesBackToStoredValues)
{
    // Builds an item as an editor would hand it back; fields not set here keep their defaults.
    const auto number = [](std::optional<double> value, NumberItem::Type type, bool nullable) {
        NumberItem item;
        item.value = value;
        item.type = type;
        item.nullable = nullable;
        return QVariant::fromValue(item);
    };
    // What empty means depends on the type: an empty percentage becomes 0.0 even when nullable, a
    // nullable integer an empty optional<int>, a quantity an invalid one. Integers are cut towards
    // zero, so -2.7 gives -2 where rounding down would give -3. Text is stored as UTF-8, hence two
    // bytes for one letter.
    const struct {
        const char* what;
        QVariant edited;
        std::function<bool(const std::any&)> check;
    } cases[] = {
        {"empty optional percentage", number(std::nullopt, NumberItem::Percentage, true),
            [](const std::any& v) { return std::any_cast<double>(v) == 0.0; }},
        {"optional integer", number(std::nullopt, NumberItem::Integer, true),
            [](const std::any& v) { return !std::any_cast<std::optional<int>>(v).has_value(); }},
        {"integer truncated", number(-2.7, NumberItem::Integer, false),
            [](const std::any& v) { return std::any_cast<int>(v) == -2; }},
        {"empty plain number", number(std::nullopt, NumberItem::Number, false),
            [](const std::any& v) { return std::any_cast<double>(v) == 0.0; }},
        {"empty quantity", number(std::nullopt, NumberItem::Quantity, false),
            [](const std::any& v) { return !std::any_cast<hl::domain::Quantity>(v).IsValid(); }},
        {"text", QVariant(QStringLiteral("Ä")),
            [](const std::any& v) { return std::any_cast<std::string>(v) == "\xC3\x84"; }},
        {"colour", QVariant(QColor(Qt::red)),
            [](const std::any& v) {
                return std::any_cast<hl::serialization::Color>(v) == hl::gui::ToColor(QColor(Qt::red));
            }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.check(hl::gui::QVariantToPropertyValue(c.edited))) << c.what;
    }
    // 3e12 lies far beyond the int range (about 2.1e9), so the conversion has to throw instead of
    // storing a wrapped number.
    EXPECT_THROW(hl::gui::QVariantToPropertyValue(number(3e12, NumberItem::Integer, false)), std::exception);
    try {
        // Reaching the line after this call means nothing was thrown. An exception not derived
        // from runtime_error passes the handler and fails the test as well.
        hl::gui::QVariantToPropertyValue(QDate(2026, 1, 1));
        ADD_FAILURE() << "a QDate is no property value";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "false");
    }
}

// Column types come from the description alone, so they can differ from a cell's: lineStyle is a
// number here but an option in a cell, and milestone a plain Bool where a differing cell holds an
// optional<bool>. The name counts too: fontFamily and name are both strings, but only the first
// gives a font. 0 means that no type fits, as for uuid.
TEST_F(PropertyVariantTest, ColumnTypesOfProperties)
{
    hl::serialization::PropertyInfo reference = Info("material", typeid(hl::serialization::StateObject*));
    reference.classId = hl::domain::Material::ClassId();
    const struct {
        hl::serialization::PropertyInfo info;
        int type;
    } cases[] = {
        {reference, qMetaTypeId<ObjectItem>()},
        {Info("order", typeid(int), true), qMetaTypeId<OptionItem>()},
        {Info("milestone", typeid(bool)), QMetaType::Bool},
        {Info("lineStyle", typeid(int)), qMetaTypeId<NumberItem>()},
        {Info("fontFamily", typeid(std::string)), QMetaType::QFont},
        {Info("name", typeid(std::string)), QMetaType::QString},
        {Info("custom/when", typeid(boost::posix_time::ptime)), qMetaTypeId<boost::posix_time::ptime>()},
        {Info("startTime", typeid(hl::date::Date)), qMetaTypeId<WorkDateItem>()},
        {Info("color", typeid(hl::serialization::Color)), QMetaType::QColor},
        {Info("uuid", typeid(boost::uuids::uuid)), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hl::gui::GetVariantType(c.info), c.type) << c.info.name;
    }
    // These look the property up by class id, which needs the fixture's RegisterClasses call. An
    // unknown name gives 0 rather than an error.
    EXPECT_EQ(hl::gui::GetPropertyVariantType(hl::domain::Task::ClassId(), "noSuchProperty"), 0);
    EXPECT_EQ(hl::gui::GetPropertyVariantType(hl::domain::Task::ClassId(), "milestone"), QMetaType::Bool);
}

} // namespace
