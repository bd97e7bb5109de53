/*
 * Pins down how filter criteria compare values, combine in groups, turn from rule to group and
 * back, and survive undo, saving and cloning. The CompareValues tests work on bare values. The
 * CriterionTest ones build their criteria under one object filter for tasks, ask them about the
 * fixture's sample objects and make their direct changes inside Edit. Where objects are destroyed
 * or a document is reopened, the tests hold on to object ids, because an id still finds the object
 * when the old pointer no longer does.
 */
#include "FilterFixture.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "serialization/PropertyInfo.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <limits>
#include <sstream>

namespace hl::presentation::test {
namespace {

using domain::Value;
using Op = Criterion::Operator;

// The operators a rule can carry; AND, OR and NOT are left out because they make a group.
// MAX_OPERATORS is listed because the op property accepts its number, 15, as well.
constexpr Op AllRuleOperators[] = {Criterion::IS_IN, Criterion::IS_NOT_IN, Criterion::EQUAL, Criterion::NOT_EQUAL,
    Criterion::LESS, Criterion::LESS_EQUAL, Criterion::GREATER, Criterion::GREATER_EQUAL, Criterion::CONTAINS,
    Criterion::DOES_NOT_CONTAIN, Criterion::STARTS_WITH, Criterion::ENDS_WITH, Criterion::MAX_OPERATORS};

std::string Describe(const Value& left, Op op, const Value& right)
{
    std::ostringstream text;
    text << "kinds " << left.index() << " and " << right.index() << ", operator ";
    serialization::detail::PrintValue(text, op);
    return text.str();
}

struct ComparisonCase {
    Value left;
    Op op;
    Value right;
    bool expected;
};

// The table fixes two rules that are easy to break. An operator that a kind does not support
// yields false and no error, as CONTAINS on numbers or LESS on flags, colours and texts. And
// LESS_EQUAL is not simply LESS or EQUAL: a special date passes EQUAL with itself but not
// LESS_EQUAL.
TEST(CompareValues, RulesOfEachKind)
{
    const date::Date monday(2024, 5, 6, 7);
    const date::Date tuesday(2024, 5, 7, 7);
    const date::Date notADate;
    const date::TimeDuration hour = date::TimeDuration::FromHours(1.0);
    const date::TimeDuration twoHours = date::TimeDuration::FromHours(2.0);
    // Numbers compare as hundredths: 1.004 and 1.0 both count as 100, 2.005 counts as 201 against
    // 200, and 1.999 counts as 200, so it is not LESS than 2.0. The value 30,000,000 gives
    // 3,000,000,000, past the signed 32-bit limit of 2,147,483,647, and must still differ from
    // 30,000,001. An empty right-hand text passes STARTS_WITH and ENDS_WITH but not CONTAINS.
    const ComparisonCase cases[] = {
        // Numbers agree to the hundredth, halves rounded away from zero.
        {1.004, Criterion::EQUAL, 1.0, true},
        {2.005, Criterion::EQUAL, 2.0, false},
        {-2.005, Criterion::EQUAL, -2.0, false},
        {-2.004, Criterion::EQUAL, -2.0, true},
        {1.999, Criterion::LESS, 2.0, false},
        {1.999, Criterion::LESS_EQUAL, 2.0, true},
        {1.99, Criterion::LESS, 2.0, true},
        {2.01, Criterion::GREATER, 2.0, true},
        {2.0, Criterion::GREATER_EQUAL, 2.004, true},
        {2.0, Criterion::NOT_EQUAL, 2.004, false},
        {2.0, Criterion::CONTAINS, 2.0, false},
        // Hundredfolds beyond 32 bits still compare.
        {30'000'000.0, Criterion::EQUAL, 30'000'000.001, true},
        {30'000'000.0, Criterion::LESS, 30'000'001.0, true},
        {-5e12, Criterion::LESS, 5e12, true},
        {1e300, Criterion::GREATER, 1e299, true},
        {std::numeric_limits<double>::quiet_NaN(), Criterion::EQUAL, std::numeric_limits<double>::quiet_NaN(), false},
        // Texts ignore case, also beyond ASCII.
        {std::string("Road"), Criterion::EQUAL, std::string("ROAD"), true},
        {std::string("Road"), Criterion::NOT_EQUAL, std::string("ROAD"), false},
        {std::string("Road"), Criterion::EQUAL, std::string("Roads"), false},
        {std::string("Äänekoski"), Criterion::EQUAL, std::string("ÄÄNEKOSKI"), true},
        {std::string("Äänekoski"), Criterion::EQUAL, std::string("AANEKOSKI"), false},
        {std::string("Tie Äänekoskelle"), Criterion::CONTAINS, std::string("äänekoske"), true},
        {std::string("Main road"), Criterion::CONTAINS, std::string("ROAD"), true},
        {std::string("Main road"), Criterion::DOES_NOT_CONTAIN, std::string("ROAD"), false},
        {std::string("Main road"), Criterion::CONTAINS, std::string(""), false},
        {std::string("Main road"), Criterion::DOES_NOT_CONTAIN, std::string(""), true},
        {std::string("Main road"), Criterion::STARTS_WITH, std::string(""), true},
        {std::string("Main road"), Criterion::ENDS_WITH, std::string(""), true},
        {std::string("Main road"), Criterion::STARTS_WITH, std::string("main"), true},
        {std::string("Main road"), Criterion::STARTS_WITH, std::string("road"), false},
        {std::string("Main road"), Criterion::ENDS_WITH, std::string("ROAD"), true},
        {std::string(""), Criterion::EQUAL, std::string(""), true},
        {std::string("abc"), Criterion::LESS, std::string("abd"), false},
        {std::string("abd"), Criterion::GREATER, std::string("abc"), false},
        // Flags.
        {true, Criterion::EQUAL, true, true},
        {true, Criterion::NOT_EQUAL, false, true},
        {true, Criterion::LESS, false, false},
        // Dates: any two special values are equal; valid against special
        // passes NOT_EQUAL only.
        {notADate, Criterion::EQUAL, notADate, true},
        {notADate, Criterion::NOT_EQUAL, notADate, false},
        {notADate, Criterion::LESS_EQUAL, notADate, false},
        {monday, Criterion::NOT_EQUAL, notADate, true},
        {monday, Criterion::EQUAL, notADate, false},
        {notADate, Criterion::LESS, monday, false},
        {monday, Criterion::LESS, tuesday, true},
        {monday, Criterion::GREATER_EQUAL, tuesday, false},
        {tuesday, Criterion::GREATER, monday, true},
        {monday, Criterion::EQUAL, monday, true},
        {hour, Criterion::LESS, twoHours, true},
        {twoHours, Criterion::LESS_EQUAL, hour, false},
        {date::TimeDuration(), Criterion::NOT_EQUAL, hour, true},
        // Colours by their number.
        {serialization::Color(0xff0000), Criterion::EQUAL, serialization::Color(0xff0000), true},
        {serialization::Color(0xff0000), Criterion::NOT_EQUAL, serialization::Color(0x00ff00), true},
        {serialization::Color(0xff0000), Criterion::LESS, serialization::Color(0xff0001), false},
    };
    for (const ComparisonCase& c : cases) {
        EXPECT_EQ(CompareValues(c.left, c.op, c.right), c.expected) << Describe(c.left, c.op, c.right);
    }
}

// Negated operators fail here too: 5.0 against the text 5 passes neither EQUAL nor NOT_EQUAL, so
// the two are no opposites across kinds. A null object pointer still has the object kind, which is
// why it does not match an empty value.
TEST(CompareValues, DifferentKindsEmptiesAndQuantitiesNeverPass)
{
    const struct {
        Value left;
        Value right;
    } pairs[] = {
        {5.0, std::string("5")},
        {Value(), Value()},
        {Value(), 0.0},
        {true, 1.0},
        {domain::Quantity(), domain::Quantity()},
        {Value(std::in_place_type<domain::Object*>, nullptr), Value()},
    };
    for (const auto& pair : pairs) {
        for (const Op op : AllRuleOperators) {
            EXPECT_FALSE(CompareValues(pair.left, op, pair.right)) << Describe(pair.left, op, pair.right);
        }
    }
}

TEST(CriterionOperator, NamesPrintAndANamelessValuePrintsItsNumber)
{
    const auto print = [](Op op) {
        std::ostringstream text;
        serialization::detail::PrintValue(text, op);
        return text.str();
    };
    // The number of IS_IN, 3, prints under the name MAX_BOOLEAN_OPERATORS, so printed text does
    // not tell which of the two was meant.
    EXPECT_EQ(print(Criterion::IS_IN), "MAX_BOOLEAN_OPERATORS");
    EXPECT_EQ(print(Criterion::ENDS_WITH), "ENDS_WITH");
    EXPECT_EQ(print(static_cast<Op>(16)), "16");
    // Checked while compiling: an operator in this range that has no name breaks the build.
    static_assert(utils::NamesCoverRange(Criterion::AND, Criterion::MAX_OPERATORS));
}

class CriterionTest : public FilterFixture {
protected:
    // Runs after the base fixture is constructed, and anew for each test, because the framework
    // builds a fresh fixture object per test.
    ObjectFilter* tasks = MakeObjectFilter(domain::Task::ClassId());

    // A rule directly under the task object filter.
    bool Passes(const domain::Object& object, const std::string& property, Op op, const Value& value)
    {
        // The rule is asked directly, not through the object filter. It is destroyed once the
        // result is read, so that repeated calls in one test do not pile up rules under tasks.
        Criterion* rule = MakeRule(*tasks, property, op, value);
        const bool result = rule->IsPresent(object);
        Edit([&] { rule->Destroy(); });
        return result;
    }
};

// An empty AND is not true by default, and an empty NOT does not turn the failure into a pass.
TEST_F(CriterionTest, EmptyGroupsFailEveryObject)
{
    for (const Op op : {Criterion::AND, Criterion::OR, Criterion::NOT}) {
        Criterion* group = MakeGroup(*tasks, op);
        EXPECT_FALSE(group->IsPresent(*sample.cutTask)) << op;
        Edit([&] { group->Destroy(); });
    }
}

TEST_F(CriterionTest, GroupsCombineTheirChildren)
{
    const Value cut = std::string("Cut");
    const Value fill = std::string("Fill");
    // Each row builds a group with one name rule per text and asks it about the task named Cut.
    // NOT over Fill, Cut passes because its first child fails; NOT over Cut, Fill fails although
    // its second child does not match. The rules must therefore be added in the order of the row.
    const struct {
        Op op;
        std::vector<Value> names;
        bool expected;
    } cases[] = {
        {Criterion::AND, {cut, cut}, true},
        {Criterion::AND, {cut, fill}, false},
        {Criterion::OR, {fill, cut}, true},
        {Criterion::OR, {fill, fill}, false},
        // NOT reads its first child only.
        {Criterion::NOT, {fill, cut}, true},
        {Criterion::NOT, {cut, fill}, false},
    };
    for (const auto& c : cases) {
        Criterion* group = MakeGroup(*tasks, c.op);
        for (const Value& name : c.names) {
            MakeRule(*group, "name", Criterion::EQUAL, name);
        }
        EXPECT_EQ(group->IsPresent(*sample.cutTask), c.expected) << c.op;
        EXPECT_EQ(group->GetCriteria().size(), c.names.size());
        EXPECT_EQ(group->GetCriteria().front()->GetCriterionParent(), group);
        // The group's parent is tasks, which is an ObjectFilter and not a Criterion, hence null.
        EXPECT_EQ(group->GetCriterionParent(), nullptr) << "the outermost criterion has no criterion parent";
        Edit([&] { group->Destroy(); });
    }
}

TEST_F(CriterionTest, RulesReadTheObjectsProperties)
{
    domain::Task& cut = *sample.cutTask;
    EXPECT_TRUE(Passes(cut, "name", Criterion::EQUAL, std::string("CUT")));
    EXPECT_TRUE(Passes(cut, "location.name", Criterion::EQUAL, std::string("Section A")))
        << "a dotted path reads through the reference";
    EXPECT_TRUE(Passes(cut, "startTime", Criterion::EQUAL, cut.startTime()));
    // A text in brackets names a property of the same object, so this compares the finish with the
    // start of one task. An unknown name makes the rule fail.
    EXPECT_TRUE(Passes(cut, "finishTime", Criterion::GREATER, std::string("[startTime]")));
    EXPECT_FALSE(Passes(cut, "finishTime", Criterion::LESS, std::string("[startTime]")));
    EXPECT_FALSE(Passes(cut, "finishTime", Criterion::GREATER, std::string("[noSuchProperty]")));
    // Empty brackets name no property. The task called Cut therefore fails, and passes once its
    // name is those two characters.
    EXPECT_FALSE(Passes(cut, "name", Criterion::EQUAL, std::string("[]")));
    Edit([&] { cut.SetName("[]"); });
    EXPECT_TRUE(Passes(cut, "name", Criterion::EQUAL, std::string("[]"))) << "[] is compared as a text";
    // A missing property fails the negated operators as well, so NOT_EQUAL or DOES_NOT_CONTAIN
    // cannot be used to find objects without it.
    for (const Op op : AllRuleOperators) {
        EXPECT_FALSE(Passes(cut, "noSuchProperty", op, std::string(""))) << op;
        EXPECT_FALSE(Passes(cut, "noSuchProperty", op, Value())) << op;
    }
}

TEST_F(CriterionTest, EnumerationsCompareAsNumbers)
{
    Edit([&] {
        ASSERT_TRUE(sample.road->GetProperty("haulDirection")->SetValue(std::any(std::int32_t {2})));
    });
    EXPECT_EQ(sample.road->haulDirection(), domain::Location::Direction::HIGH_TO_LOW);
    // The rule's value is a plain number, since enumerations have no kind of their own here:
    // HIGH_TO_LOW counts as 2.0, and LESS works on the number too.
    EXPECT_TRUE(Passes(*sample.road, "haulDirection", Criterion::EQUAL, 2.0));
    EXPECT_FALSE(Passes(*sample.road, "haulDirection", Criterion::EQUAL, 1.0));
    EXPECT_TRUE(Passes(*sample.sectionA, "haulDirection", Criterion::LESS, 2.0));
}

TEST_F(CriterionTest, ObjectsCompareByIdentityWithInvisibleObjectsAsNone)
{
    domain::Object* nullMaterial = project.nullMaterial();
    domain::Task* sum = nullptr;
    domain::Task* sub = nullptr;
    Edit([&] {
        sum = serialization::Create<domain::Task>(*project.rootTask());
        // The child turns the outer task into a sum task, whose material is then the null
        // material.
        sub = serialization::Create<domain::Task>(*sum);
    });
    const Value rock(std::in_place_type<domain::Object*>, sample.rock);
    const Value none(std::in_place_type<domain::Object*>, nullMaterial);
    const Value sumValue(std::in_place_type<domain::Object*>, sum);
    EXPECT_TRUE(Passes(*sample.cutTask, "material", Criterion::EQUAL, rock));
    EXPECT_TRUE(Passes(*sample.fillTask, "material", Criterion::NOT_EQUAL, rock));
    EXPECT_TRUE(Passes(*sum, "material", Criterion::EQUAL, none)) << "a sum task's material is the null material";
    EXPECT_TRUE(Passes(*sum, "material", Criterion::EQUAL, Value(std::in_place_type<domain::Object*>, nullptr)))
        << "null and invisible objects are both none";
    EXPECT_FALSE(Passes(*sample.cutTask, "material", Criterion::EQUAL, Value()))
        << "an empty value is another kind";
    // Membership asks the right-hand object.
    EXPECT_FALSE(Passes(*sub, "uuid", Criterion::IS_IN, sumValue)) << "a uuid is no object";
    EXPECT_FALSE(Passes(*sub, "parent", Criterion::IS_IN, none));
    EXPECT_TRUE(Passes(*sub, "parent", Criterion::IS_IN, sumValue));
    EXPECT_FALSE(Passes(*sample.cutTask, "parent", Criterion::IS_IN, sumValue));
    EXPECT_TRUE(Passes(*sample.cutTask, "parent", Criterion::IS_NOT_IN, sumValue));
    EXPECT_TRUE(Passes(*sum, "material", Criterion::IS_NOT_IN, sumValue)) << "IS_NOT_IN passes for none";
}

TEST_F(CriterionTest, TurningAGroupIntoARuleDestroysItsChildren)
{
    Criterion* group = MakeGroup(*tasks, Criterion::OR);
    Criterion* inner = MakeGroup(*group, Criterion::AND);
    // The tree is an OR that holds an AND with one leaf, and a sibling rule. Only ids are kept for
    // the later checks, because the pointers cannot be used once the objects are destroyed.
    const auto innerId = inner->GetObjectId();
    const auto leafId = MakeRule(*inner, "name", Criterion::EQUAL, std::string("Cut"))->GetObjectId();
    const auto siblingId = MakeRule(*group, "name", Criterion::EQUAL, std::string("Fill"))->GetObjectId();

    Edit([&] { group->SetOperator(Criterion::AND); });
    EXPECT_EQ(group->GetCriteria().size(), 2u) << "between groups the children stay";

    // Written through the op property, to show that this path destroys the children as well. It
    // reaches the grandchildren: the leaf goes along with inner.
    Edit([&] { ASSERT_TRUE(group->GetProperty("op")->SetValue(std::any(std::int32_t {Criterion::EQUAL}))); });
    EXPECT_EQ(group->op(), Criterion::EQUAL);
    EXPECT_TRUE(group->children().empty());
    EXPECT_FALSE(IsAlive(innerId));
    EXPECT_FALSE(IsAlive(leafId));
    EXPECT_FALSE(IsAlive(siblingId));

    // One undo takes back the whole edit, operator and destroyed children together, and the
    // children return under their old ids.
    document->Undo();
    EXPECT_TRUE(IsAlive(innerId));
    EXPECT_TRUE(IsAlive(leafId));
    EXPECT_TRUE(IsAlive(siblingId));
    document->CheckObjects();
}

TEST_F(CriterionTest, TurningARuleIntoAGroupEmptiesPropertyAndValue)
{
    Criterion* rule = MakeRule(*tasks, "name", Criterion::CONTAINS, std::string("u"));
    Edit([&] { rule->SetOperator(Criterion::EQUAL); });
    EXPECT_EQ(rule->property(), "name") << "between rules property and value stay";
    // A group has no use for property and value, so both become empty; as it has no children
    // either, the former rule now fails the task.
    Edit([&] { rule->SetOperator(Criterion::AND); });
    EXPECT_EQ(rule->property(), "");
    EXPECT_EQ(rule->value(), Value());
    EXPECT_FALSE(rule->IsPresent(*sample.cutTask)) << "a group without children";
}

TEST_F(CriterionTest, TheOperatorTakesOnlyItsOwnValues)
{
    Criterion* rule = MakeRule(*tasks, "name", Criterion::EQUAL, std::string("Cut"));
    // One rule runs through the rows in order, so a refused row must leave the EQUAL it started
    // with; moving an accepting row up would change the results expected after it. 7.0 is refused
    // for its type although 7 is a valid number, and 16 because it lies one past the last value,
    // 15.
    const struct {
        std::any value;
        bool taken;
        Op result;
    } cases[] = {
        {std::any(std::int32_t {16}), false, Criterion::EQUAL},
        {std::any(std::int32_t {-1}), false, Criterion::EQUAL},
        {std::any(7.0), false, Criterion::EQUAL},
        {std::any(std::optional<Op>()), false, Criterion::EQUAL},
        {std::any(std::int32_t {15}), true, Criterion::MAX_OPERATORS},
        {std::any(std::optional<Op>(Criterion::LESS)), true, Criterion::LESS},
        {std::any(Criterion::CONTAINS), true, Criterion::CONTAINS},
        {std::any(std::int32_t {3}), true, Criterion::IS_IN},
    };
    for (const auto& c : cases) {
        Edit([&] { EXPECT_EQ(rule->GetProperty("op")->SetValue(c.value), c.taken) << c.value.type().name(); });
        EXPECT_EQ(rule->op(), c.result) << c.value.type().name();
    }
    // The any_cast throws unless the stored type is exactly std::int32_t, so this checks the type
    // as well as the number 3.
    EXPECT_EQ(std::any_cast<std::int32_t>(rule->GetPropertyValue("op")), std::int32_t {Criterion::IS_IN})
        << "an enumeration reads as its number";
    EXPECT_TRUE(rule->GetProperty("op")->IsEnum());
}

TEST_F(CriterionTest, ARuleGoesWithTheObjectItsValueNames)
{
    domain::Task* task = MakeTask("Spare", *sample.rock, *sample.road);
    Criterion* rule = MakeRule(*tasks, "parent", Criterion::IS_IN, Value(std::in_place_type<domain::Object*>, task));
    const auto ruleId = rule->GetObjectId();
    // The rule must not outlive the object its value points to, or the value would dangle.
    Edit([&] { task->Destroy(); });
    EXPECT_FALSE(IsAlive(ruleId));
    document->Undo();
    ASSERT_TRUE(IsAlive(ruleId));
    // Bound again after the undo.
    auto* restored = static_cast<Criterion*>(document->GetManager().GetObjectManager().GetObject(ruleId));
    // The second destruction shows that the restored rule follows the restored task again. The
    // rule is looked up by id and the task read from its value, since the pointers above date from
    // before the first destruction.
    Edit([&] { std::get<domain::Object*>(restored->value())->Destroy(); });
    EXPECT_FALSE(IsAlive(ruleId));
}

// The held filter is both a child of the rule and its value. An object destroyed while it is the
// value takes the rule with it, as the test above shows; one that is replaced must go alone.
TEST_F(CriterionTest, ReplacingAHeldObjectFilterDestroysItButNotTheRule)
{
    Criterion* rule = MakeRule(*tasks, "parent", Criterion::IS_IN, Value());
    ObjectFilter* held = nullptr;
    Edit([&] {
        held = serialization::Create<ObjectFilter>(rule);
        rule->SetValue(Value(std::in_place_type<domain::Object*>, held));
    });
    const auto heldId = held->GetObjectId();
    const auto ruleId = rule->GetObjectId();
    Edit([&] { rule->SetValue(std::string("Cut")); });
    EXPECT_TRUE(IsAlive(ruleId));
    EXPECT_FALSE(IsAlive(heldId));
    EXPECT_EQ(rule->value(), Value(std::string("Cut")));

    // Emptying the value through the group operator does the same.
    Edit([&] {
        held = serialization::Create<ObjectFilter>(rule);
        // Set through the property this time; SetOperator then empties the value, which destroys
        // the filter as before.
        ASSERT_TRUE(rule->GetProperty("value")->SetValue(std::any(Value(std::in_place_type<domain::Object*>, held))));
    });
    const auto secondId = held->GetObjectId();
    Edit([&] { rule->SetOperator(Criterion::OR); });
    EXPECT_TRUE(IsAlive(ruleId));
    EXPECT_FALSE(IsAlive(secondId));
    document->CheckObjects();
}

TEST_F(CriterionTest, ValuesSurviveSavingAndOpening)
{
    // One value of each kind tried, the empty one first. The rules share a property name that does
    // not fit most values, which does no harm because none of them is evaluated.
    const Value values[] = {
        Value(),
        true,
        2.5,
        std::string("Äänekoski"),
        date::Date(2024, 5, 6, 7),
        date::TimeDuration::FromHours(3.0),
        Value(std::in_place_type<domain::Object*>, sample.rock),
        serialization::Color(0x123456),
    };
    std::vector<boost::uuids::uuid> ids;
    for (const Value& value : values) {
        ids.push_back(MakeRule(*tasks, "name", Criterion::EQUAL, value)->GetObjectId());
    }
    const std::string text = document->Save();
    const auto reopened = OpenDocument(text);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto* rule
            = dynamic_cast<const Criterion*>(reopened->GetManager().GetObjectManager().GetObject(ids[i]));
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->value().index(), values[i].index());
        // 6 is the index of the object kind. The reopened document has a material object of its
        // own, so the pointers differ and only the ids can agree.
        if (values[i].index() == 6) {
            EXPECT_EQ(std::get<domain::Object*>(rule->value())->GetObjectId(), sample.rock->GetObjectId());
        } else {
            EXPECT_EQ(rule->value(), values[i]) << "kind " << i;
        }
    }
    reopened->CheckObjects();
}

TEST_F(CriterionTest, AnEmptyValueIsStoredWithoutItsSecondElement)
{
    const auto id = MakeRule(*tasks, "name", Criterion::EQUAL, Value())->GetObjectId();
    std::string element;
    // EditObject serves only to read here: the callback keeps the element's text and returns it
    // unchanged.
    domain::test::EditObject(document->Save(), id, [&](const std::string& text) {
        element = text;
        return text;
    });
    const auto start = element.find("<value type=\"container\">");
    ASSERT_NE(start, std::string::npos) << element;
    // The line break and four spaces select the closing tag at the field's own depth. The elements
    // inside the field end with the same tag, so a plain search would stop at the first of them.
    const std::string field = element.substr(start, element.find("\n    </value>", start) - start);
    EXPECT_NE(field.find("<value type=\"uint64\">0</value>"), std::string::npos) << element;
    EXPECT_EQ(field.find("<value type=\"bool\">"), std::string::npos) << "no second element: " << element;
}

TEST_F(CriterionTest, OlderPropertyNamesAreRenamedOnLoad)
{
    const auto id = MakeRule(*tasks, "materialType", Criterion::EQUAL, Value())->GetObjectId();
    const auto reopened = OpenDocument(document->Save());
    const auto* rule = dynamic_cast<const Criterion*>(reopened->GetManager().GetObjectManager().GetObject(id));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->property(), "material");
}

TEST_F(CriterionTest, CloneCopiesTheWholeSubtree)
{
    Criterion* group = MakeGroup(*tasks, Criterion::OR);
    MakeRule(*group, "name", Criterion::EQUAL, std::string("Cut"));
    Criterion* inner = MakeGroup(*group, Criterion::NOT);
    MakeRule(*inner, "name", Criterion::EQUAL, std::string("Fill"));
    Criterion* copy = nullptr;
    Edit([&] { copy = static_cast<Criterion*>(group->Clone()); });
    ASSERT_EQ(copy->GetCriteria().size(), 2u);
    EXPECT_NE(copy->GetCriteria()[1], inner);
    EXPECT_EQ(copy->GetCriteria()[1]->op(), Criterion::NOT);
    EXPECT_EQ(copy->GetCriteria()[1]->GetCriteria().front()->value(), Value(std::string("Fill")));
    // The group is an OR over name Cut and NOT over name Fill. A task named Cut passes; one named
    // Fill fails both branches, so comparing copy and original covers a pass and a failure.
    EXPECT_EQ(copy->IsPresent(*sample.cutTask), group->IsPresent(*sample.cutTask));
    EXPECT_EQ(copy->IsPresent(*sample.fillTask), group->IsPresent(*sample.fillTask));
    EXPECT_GT(copy->id(), 0) << "criteria take running ids";
    document->CheckObjects();
}

TEST_F(CriterionTest, OperatorsOfEachKindOfProperty)
{
    const auto operators = [](const boost::uuids::uuid& classId, const std::string& path) {
        const auto info = serialization::GetPropertyInfo(classId, path, nullptr);
        EXPECT_TRUE(info.has_value()) << path;
        return info ? Criterion::GetOperators(*info) : std::vector<Op>();
    };
    // Vectors compare by order too, so these lists also fix the sequence in which the operators
    // are returned.
    const std::vector<Op> ordered {Criterion::EQUAL, Criterion::NOT_EQUAL, Criterion::LESS, Criterion::LESS_EQUAL,
        Criterion::GREATER, Criterion::GREATER_EQUAL};
    const std::vector<Op> texts {Criterion::EQUAL, Criterion::NOT_EQUAL, Criterion::CONTAINS,
        Criterion::DOES_NOT_CONTAIN, Criterion::STARTS_WITH, Criterion::ENDS_WITH};
    const std::vector<Op> equality {Criterion::EQUAL, Criterion::NOT_EQUAL};
    const auto task = domain::Task::ClassId();
    EXPECT_EQ(operators(task, "name"), texts);
    EXPECT_EQ(operators(task, "startTime"), ordered);
    EXPECT_EQ(operators(task, "duration"), ordered);
    EXPECT_EQ(operators(task, "material"), equality);
    EXPECT_EQ(operators(task, "constraintType"), equality);
    EXPECT_EQ(operators(task, "autoname"), equality);
    EXPECT_EQ(operators(domain::Location::ClassId(), "startStation"), ordered);
    EXPECT_EQ(operators(task, "intervals"), std::vector<Op>());
    // An info without content gets an empty list and no error, as does a property that no operator
    // suits.
    EXPECT_EQ(Criterion::GetOperators(serialization::PropertyInfo {}), std::vector<Op>());
}

} // namespace
} // namespace hl::presentation::test
