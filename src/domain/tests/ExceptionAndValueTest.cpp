/*
 * Checks how exception codes become messages, how std::any property values become the variant
 * Value, how those compare, and how old property names are rewritten. ToValue folds many C++ types
 * into a few kinds, and ValuesEqual compares two property values by kind and content. The last
 * test sends one value of each kind through a save and a reopen, using a small object class that
 * has to be registered with the object factory before the document is opened.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/UpdatePropertyName.h"
#include "domain/Value.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StringConversion.h"
#include "utils/tests/ThrownText.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace hl;
using namespace hl::domain;
using hl::utils::test::ThrownText;

// Checked while compiling, so a gap stops the build instead of failing a test. When a code is
// added beyond either end, the bounds here have to move with it.
static_assert(utils::NamesCoverRange(ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME,
    ExceptionCode::CIRCULAR_RESOURCE_GROUP));

TEST(DomainException, MessageIsTheCodeNameAndUnknownCodesFail)
{
    EXPECT_EQ(Exception::MakeMessage(ExceptionCode::CIRCULAR_DEPENDENCY), "CIRCULAR_DEPENDENCY");
    EXPECT_STREQ(Exception(ExceptionCode::INCOMPATIBLE_UNITS).what(), "INCOMPATIBLE_UNITS");
    EXPECT_EQ(static_cast<int>(ExceptionCode::INCOMPATIBLE_UNITS), 17);
    EXPECT_EQ(Exception(ExceptionCode::IS_NULL).GetCode(), ExceptionCode::IS_NULL);
    // The casts make codes that have no name. MakeMessage throws for them instead of returning an
    // empty text.
    for (int code : {0, 19}) {
        EXPECT_EQ(ThrownText([code] { Exception::MakeMessage(static_cast<ExceptionCode>(code)); }), "false");
    }
}

TEST(DomainValue, ConvertsEachKindOfPropertyValue)
{
    // Index 0 is the empty alternative. It stands for an empty std::any and also for a type that
    // ToValue does not know, so an unknown type gives no exception.
    EXPECT_EQ(ToValue(std::any()).index(), 0u);
    EXPECT_EQ(ToValue(std::any(1.5f)).index(), 0u) << "float is no known kind";
    EXPECT_EQ(ToValue(std::any(true)), Value(true));
    EXPECT_EQ(ToValue(std::any(std::int64_t {7})), Value(7.0));
    // Integers of each width tested become doubles; the 8-bit one counts as a number and not as a
    // character.
    EXPECT_EQ(ToValue(std::any(std::uint8_t {200})), Value(200.0));
    // An optional without a value turns into 0.0, not into the empty Value.
    EXPECT_EQ(ToValue(std::any(std::optional<double>())), Value(0.0));
    EXPECT_EQ(ToValue(std::any(std::optional<int>(4))), Value(4.0));
    EXPECT_EQ(ToValue(std::any(std::string("a"))), Value(std::string("a")));
    const auto time = boost::posix_time::time_from_string("2024-05-06 07:00:00");
    EXPECT_EQ(ToValue(std::any(time)), Value(date::Date(2024, 5, 6, 7)));
    // boost's hours is a type of its own derived from time_duration, and std::any keeps the exact
    // type, so the value is converted first.
    EXPECT_EQ(ToValue(std::any(boost::posix_time::time_duration(boost::posix_time::hours(2)))), Value(date::TimeDuration::FromHours(2.0)));
    EXPECT_EQ(ToValue(std::any(serialization::Color(0xff102030))), Value(serialization::Color(0xff102030)));
    // The unit is read directly because equality would not show it: 1 km equals 1000 m in the
    // equality test below.
    EXPECT_EQ(std::get<Quantity>(ToValue(std::any(Quantity(2.0, "km")))).GetUnit(), "km");
}

TEST(DomainValue, ObjectPointersBecomeDomainObjectsOrNull)
{
    test::Document document;
    Project& project = document.GetProject();
    // Held as the base pointer on purpose, as std::any remembers the static type; ToValue has to
    // get from there to a domain Object.
    serialization::StateObject* object = project.rootTask();
    EXPECT_EQ(std::get<Object*>(ToValue(std::any(object))), project.rootTask());
    EXPECT_TRUE(ValuesEqual(std::any(object), project.GetPropertyValue("rootTask")));
    EXPECT_FALSE(ValuesEqual(std::any(object), project.GetPropertyValue("rootLocation")));
}

TEST(DomainValue, EqualityWithinOneKindOnly)
{
    EXPECT_FALSE(ValuesEqual(std::any(), std::any())) << "empty values equal nothing";
    EXPECT_TRUE(ValuesEqual(std::any(3), std::any(3.0)));
    // Follows from the conversion: the empty optional and the integer 0 both become 0.0.
    EXPECT_TRUE(ValuesEqual(std::any(std::optional<double>()), std::any(0)));
    EXPECT_FALSE(ValuesEqual(std::any(true), std::any(1.0)));
    EXPECT_FALSE(ValuesEqual(std::any(std::string("Task")), std::any(std::string("task"))));
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3, and no tolerance hides that.
    EXPECT_FALSE(ValuesEqual(std::any(0.1 + 0.2), std::any(0.3))) << "numbers compare exactly";
    EXPECT_TRUE(ValuesEqual(std::any(Quantity(1.0, "km")), std::any(Quantity(1000.0, "m"))));
}

TEST(UpdatePropertyName, RewritesOldNamesPartByPart)
{
    // Names are split at the dots and each part is looked up whole, so task.materialType.unit
    // changes only in the middle, and totalCost and maps stay although they begin like old names.
    // A _u ending is kept, as in total_u to quantity_u, and empty parts survive.
    const std::pair<const char*, const char*> cases[] = {
        {"total_u", "quantity_u"},
        {"total", "quantity"},
        {"totalActual", "actualQuantity"},
        {"totalRemaining_u", "remainingQuantity_u"},
        {"stationPrecision", "stationResolution"},
        {"timePrecision", "timeResolution"},
        {"LSP1", "localStockPileBefore"},
        {"LSP2", "localStockPileAfter"},
        {"resourceTypes.map", "resourceUnits.productionRates"},
        {"sourceQuantityType", "sourceMaterial"},
        {"hauledAmount", "hauledQuantity"},
        {"task.materialType.unit", "task.material.unit"},
        {"maximizeUsage", "mustHaul"},
        {"resourceViewSettings", "resourceGraphViewSettings"},
        {"totalCost", "totalCost"},
        {"maps", "maps"},
        {"a..b", "a..b"},
        {"", ""},
    };
    for (const auto& [old, updated] : cases) {
        std::string name = old;
        UpdatePropertyName(name);
        EXPECT_EQ(name, updated) << old;
    }
}

namespace {

// A stored value as filters and criteria keep one.
class ValueHolder : public Object {
public:
    static const boost::uuids::uuid& ClassId()
    {
        static const boost::uuids::uuid id = serialization::ParseUuid("5e1b9d2a-6f0c-4a55-9d7e-3b2c1a0f9e88");
        return id;
    }
    using Object::Object;
    const char* GetClassName() const override { return "hl::domain::test::ValueHolder"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }

    serialization::StaticValueProperty<Value, "value"> m_value {this};
};

} // namespace

TEST(DomainValue, EveryKindSurvivesStoredState)
{
    // A static initialiser runs once per process, so repeating the test does not register the
    // class twice. It has to run before Open, which needs the factory to rebuild the holders.
    static const bool registered = [] {
        serialization::ObjectFactory::GetInstance().Register<ValueHolder>(ValueHolder::ClassId());
        return true;
    }();
    ASSERT_TRUE(registered);
    test::Document document;
    Project& project = document.GetProject();
    const std::vector<Value> values {Value(), Value(true), Value(2.5), Value(std::string("east")),
        Value(date::Date(2024, 5, 6, 7)), Value(date::TimeDuration::FromHours(3.0)),
        Value(std::in_place_type<Object*>, project.rootTask()), Value(serialization::Color(0xff336699)),
        Value(Quantity(2.0, "km"))};
    std::vector<boost::uuids::uuid> ids;
    document.Edit("Values", [&] {
        for (const Value& value : values) {
            auto* holder = serialization::Create<ValueHolder>(static_cast<Object*>(&project));
            holder->m_value.SetValueImpl(value);
            // Ids are kept instead of pointers, because the reopened document has objects of its
            // own and only the ids match across the two.
            ids.push_back(holder->GetObjectId());
        }
    });
    auto opened = test::Document::Open(document.Save());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto* holder = static_cast<ValueHolder*>(opened->GetManager().GetObjectManager().GetObject(ids[i]));
        ASSERT_NE(holder, nullptr);
        const Value& restored = holder->m_value.GetValueRef();
        // The kind is checked first and stops the test if it differs, since the branches below are
        // chosen by the restored kind.
        ASSERT_EQ(restored.index(), values[i].index()) << i;
        if (const auto* quantity = std::get_if<Quantity>(&restored)) {
            EXPECT_EQ(quantity->GetAmount(), 2.0);
            EXPECT_EQ(quantity->GetUnit(), "") << "a stored quantity is its amount alone";
        } else if (const auto* object = std::get_if<Object*>(&restored)) {
            // Compared with the root task of the reopened project; the pointer in values belongs
            // to the first document and could not match.
            EXPECT_EQ(*object, opened->GetProject().rootTask());
        } else {
            EXPECT_EQ(restored, values[i]) << i;
        }
    }
}
