/*
 * Exercises the relations between materials: sources and destinations with a coefficient, refining
 * at a facility, and precedence with a delay. Each relation is recorded on both materials, so the
 * tests change it from one side, read it from the other and then let the document check that the
 * two agree. Refused edits, undo and a round trip through the project file are judged by comparing
 * the saved text. The last two tests alter that text to get states the setters would not produce.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "serialization/ObjectManager.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <map>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// Holds a document with nine unrelated materials, found by their one-letter names.
struct MaterialFixture : ::testing::Test {
    Document document;
    Project& project = document.GetProject();
    std::map<std::string, Material*> m;

    // All materials are created in a single edit before each test, so the edits of a test contain
    // only its own changes.
    void SetUp() override
    {
        document.Edit("Materials", [&] {
            for (const char* name : {"A", "B", "C", "D", "E", "F", "O", "Q", "S"}) {
                m[name] = serialization::Create<Material>(static_cast<Object*>(&project));
                m[name]->SetName(name);
            }
        });
    }

    // Uses at(), so a mistyped name throws. The map's own operator[] would insert a null pointer
    // and the test would dereference it.
    Material& operator[](const char* name) { return *m.at(name); }

    void Edit(const std::function<void()>& edit) { document.Edit("Edit", edit); }
};

} // namespace

TEST_F(MaterialFixture, NewMaterialHasNoRelations)
{
    Material& a = (*this)["A"];
    EXPECT_EQ(a.unit(), "");
    EXPECT_EQ(a.massUsage(), MassUsage::None);
    EXPECT_EQ(a.lastTaskId(), 0);
    EXPECT_FALSE(a.maximumHaulDistance().has_value());
    // A missing limit reads as an invalid quantity through the companion with a unit, not as a
    // distance of 0.
    EXPECT_FALSE(std::any_cast<Quantity>(a.GetPropertyValue("maximumHaulDistance_u")).IsValid());
    // The property carries the usage as a 32-bit integer, so casting to the enumeration type here
    // would throw.
    EXPECT_EQ(std::any_cast<std::int32_t>(a.GetPropertyValue("massUsage")), static_cast<std::int32_t>(MassUsage::None));
    EXPECT_TRUE(project.nullMaterial()->IsInvisible());
    EXPECT_FALSE(a.IsInvisible());
}

TEST_F(MaterialFixture, SourcesMirrorOnBothSides)
{
    Material& a = (*this)["A"];
    Material& b = (*this)["B"];
    // One call writes both sides. The usage follows from the relations: a material with only
    // sources is Fill, one with only destinations is Cut.
    Edit([&] { a.AddOrUpdateSource(b, 1.2); });
    EXPECT_EQ(a.massUsage(), MassUsage::Fill);
    EXPECT_EQ(b.massUsage(), MassUsage::Cut);
    EXPECT_EQ(b.destinations().at(&a), 1.2);
    EXPECT_EQ(a.GetCoeffFrom(b), 1.2);
    EXPECT_EQ(b.GetCoeffTo(a), 1.2);
    // Unrelated materials also give 0, so a coefficient of 0 does not tell whether a relation
    // exists; HasSource does.
    EXPECT_EQ(a.GetCoeffFrom((*this)["E"]), 0.0);
    EXPECT_TRUE(b.CanBeHauledTo(a, false));
    EXPECT_FALSE(a.CanBeHauledTo(b, false));

    const std::string before = document.Save();
    // The difference of 1e-12 is within the tolerance, so the stored coefficient stays exactly 1.2
    // and the saved text does not change.
    Edit([&] { a.AddOrUpdateSource(b, 1.2 + 1e-12); });
    EXPECT_TRUE(document.Save() == before) << "an equal coefficient is no change";
    EXPECT_EQ(CodeOf([&] { Edit([&] { a.AddOrUpdateSource(b, -0.1); }); }), ExceptionCode::NEGATIVE);
    // NaN is refused with the same code as a negative value. A bare test for less than zero would
    // let it through, as comparisons with NaN are false.
    EXPECT_EQ(CodeOf([&] { Edit([&] { a.AddOrUpdateSource(b, std::nan("")); }); }), ExceptionCode::NEGATIVE);
    // The relation exists already, so the call from the other side updates it from 1.2 to 1.3 and
    // both entries follow.
    Edit([&] { b.AddOrUpdateDestination(a, 1.3); });
    EXPECT_EQ(a.GetCoeffFrom(b), 1.3);
    EXPECT_EQ(b.destinations().at(&a), 1.3);
    Edit([&] { (*this)["C"].AddOrUpdateSource(b, 0.0); });
    EXPECT_TRUE((*this)["C"].HasSource(b)) << "a coefficient of 0 is a relation";

    // A material may be its own source. It then has sources and a destination at once, which is
    // neither Fill nor Cut.
    Edit([&] { a.AddOrUpdateSource(a, 1.0); });
    EXPECT_EQ(a.massUsage(), MassUsage::None) << "sources and destinations together";
    ASSERT_NO_THROW(document.CheckObjects());

    // Removing from the destination side must clear the source entry as well, or the check that
    // follows would fail.
    Edit([&] { b.RemoveDestination(a); });
    EXPECT_FALSE(a.HasSource(b));
    EXPECT_EQ(b.destinations().count(&a), 0u);
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST_F(MaterialFixture, RefiningAtAFacility)
{
    Material& f = (*this)["F"];
    Material& s = (*this)["S"];
    Material& o = (*this)["O"];
    Material& d = (*this)["D"];
    Edit([&] {
        // Here s is brought to the facility f and refined there into o with a coefficient of 0.8.
        // Refining needs the source relation, so that is created too, with a coefficient of 1.
        f.AddOrUpdateRefining(s, o, 0.8);
        d.AddOrUpdateSource(o, 1.0);
    });
    EXPECT_EQ(f.GetCoeffFrom(s), 1.0) << "the source is added first";
    EXPECT_EQ(f.massUsage(), MassUsage::Facility);
    // The refined material records where it comes from under the pair of source and facility, in
    // that order.
    EXPECT_EQ(o.refiningSources().at({&s, &f}), 0.8);
    EXPECT_EQ(GetFacilityOutputs(f), std::vector<const Material*> {&o});
    EXPECT_TRUE(f.IsRefinable(s, o));
    EXPECT_EQ(f.GetRefiningCoeff(s, o), 0.8);
    EXPECT_TRUE(f.HasRefined(o));
    EXPECT_TRUE(s.CanBeHauledTo(f, false));
    // There is no direct relation from f to d. The haul is possible only by way of the output o,
    // which d takes as a source, and the flag decides whether outputs count.
    EXPECT_TRUE(f.CanBeHauledTo(d, true));
    EXPECT_FALSE(f.CanBeHauledTo(d, false));
    ASSERT_NO_THROW(document.CheckObjects());

    // Only the refining goes. The source relation stays, so the material falls back from Facility
    // to Fill, and asking for its outputs breaks a precondition.
    Edit([&] { f.RemoveRefining(s, o); });
    EXPECT_TRUE(f.HasSource(s));
    EXPECT_EQ(f.massUsage(), MassUsage::Fill);
    EXPECT_TRUE(o.refiningSources().empty());
    EXPECT_EQ(ThrownText([&] { GetFacilityOutputs(f); }), "material.massUsage() == MassUsage::Facility");

    Edit([&] {
        f.AddOrUpdateRefining(s, o, 0.5);
        // In this direction the refining goes along, because it cannot stand without its source.
        f.RemoveSource(s);
    });
    EXPECT_TRUE(o.refiningSources().empty()) << "removing the source removes its refining";
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST_F(MaterialFixture, PredecessorsRefuseCycles)
{
    Material& a = (*this)["A"];
    Material& b = (*this)["B"];
    Material& c = (*this)["C"];
    const auto day = date::TimeDuration::FromHours(24.0);
    Edit([&] {
        b.SetPredecessor(a, day);
        c.SetPredecessor(b, day);
    });
    // The chain is a, then b, then c. From c, the material a is found only by the recursive
    // search.
    EXPECT_TRUE(c.HasPredecessor(a, true));
    EXPECT_FALSE(c.HasPredecessor(a, false));
    EXPECT_TRUE(a.HasSuccessor(c, true));
    EXPECT_EQ(a.GetSuccessorDelay(b), day);
    // The delay is that of a direct relation. For an indirect predecessor the result is an invalid
    // duration, not the sum of the delays on the way.
    EXPECT_FALSE(c.GetPredecessorDelay(a).IsValid());
    EXPECT_TRUE(a.successors().count(&b));

    const std::string before = document.Save();
    // Since c already follows a, this would close the circle. The next line tries the shortest
    // circle, a material that precedes itself.
    EXPECT_EQ(CodeOf([&] { Edit([&] { a.SetPredecessor(c, day); }); }), ExceptionCode::CIRCULAR_DEPENDENCY);
    EXPECT_EQ(CodeOf([&] { Edit([&] { a.SetPredecessor(a, day); }); }), ExceptionCode::CIRCULAR_DEPENDENCY);
    // A default-constructed duration is invalid, which differs from a valid delay of zero.
    EXPECT_EQ(ThrownText([&] { Edit([&] { a.SetPredecessor((*this)["Q"], date::TimeDuration()); }); }),
        "Delay must be valid");
    // The three refused edits must leave no trace on either side.
    EXPECT_TRUE(document.Save() == before);

    // Setting an existing predecessor again replaces its delay, 24 hours becoming 48, and is not
    // taken for a circle.
    Edit([&] { b.SetPredecessor(a, day * 2.0); });
    EXPECT_EQ(b.GetPredecessorDelay(a), day * 2.0);
    Edit([&] { b.RemoveSuccessor(c); });
    EXPECT_FALSE(c.HasPredecessor(b, false));
    EXPECT_FALSE(b.successors().count(&c));
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST_F(MaterialFixture, PlainValues)
{
    Material& a = (*this)["A"];
    Edit([&] {
        // The unit is set first because the conversions are filtered against it. The entry without
        // a unit and the one for m3 itself are dropped, so only t remains.
        a.GetProperty("unit")->SetValue(std::any(std::string("m3")));
        a.GetProperty("unitConversions")
            ->SetValue(std::any(Material::UnitConversions {{"", 2.0}, {"m3", 1.0}, {"t", 0.5}}));
    });
    EXPECT_EQ(a.unitConversions(), (Material::UnitConversions {{"t", 0.5}}));
    // The conversion to t is pointless once t is the unit itself, so changing the unit removes it.
    Edit([&] { a.GetProperty("unit")->SetValue(std::any(std::string("t"))); });
    EXPECT_TRUE(a.unitConversions().empty());

    // A limit of zero or less means no limit; it is neither stored nor refused.
    for (double limit : {0.0, -1.0}) {
        Edit([&] { a.GetProperty("maximumHaulDistance")->SetValue(std::any(std::optional<double>(limit))); });
        EXPECT_FALSE(a.maximumHaulDistance().has_value());
    }
    Edit([&] {
        // The limit is kept as a plain number in the project's length unit, so with metres 2 km
        // becomes 2000.
        project.GetProperty("lengthUnit")->SetValue(std::any(std::string("m")));
        a.GetProperty("maximumHaulDistance_u")->SetValue(std::any(Quantity(2.0, "km")));
    });
    EXPECT_EQ(a.maximumHaulDistance(), 2000.0);
    EXPECT_EQ(CodeOf([&] { Edit([&] { a.GetProperty("maximumHaulDistance_u")->SetValue(std::any(Quantity(3.0, "t"))); }); }),
        ExceptionCode::INCOMPATIBLE_UNITS);
    EXPECT_EQ(a.maximumHaulDistance(), 2000.0) << "a wrong unit does not clear the limit";
}

TEST_F(MaterialFixture, CloneStandsBesideTheOriginal)
{
    Material& x = (*this)["A"];
    Material& d = (*this)["D"];
    Material& q = (*this)["Q"];
    Material& f = (*this)["F"];
    Material& s = (*this)["S"];
    Material& p = (*this)["C"];
    const auto day = date::TimeDuration::FromHours(24.0);
    // The material to clone has one relation of each kind: source of d, predecessor of q,
    // successor of p and refined output of f.
    Edit([&] {
        d.AddOrUpdateSource(x, 1.5);
        q.SetPredecessor(x, day);
        x.SetPredecessor(p, day * 2.0);
        f.AddOrUpdateRefining(s, x, 0.7);
    });
    Material* copy = nullptr;
    // The clone must also be entered on the other materials. Copying only its own containers would
    // leave one-sided relations, which the final check would report.
    Edit([&] { copy = static_cast<Material*>(x.Clone()); });
    EXPECT_EQ(d.GetCoeffFrom(*copy), 1.5);
    EXPECT_EQ(q.GetPredecessorDelay(*copy), day);
    EXPECT_EQ(copy->GetPredecessorDelay(p), day * 2.0);
    EXPECT_EQ(f.GetRefiningCoeff(s, *copy), 0.7);
    EXPECT_EQ(copy->refiningSources().at({&s, &f}), 0.7);
    EXPECT_EQ(d.GetCoeffFrom(x), 1.5) << "the original keeps its relations";
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST_F(MaterialFixture, DestroyingAMaterialLeavesEveryRelation)
{
    Material& f = (*this)["F"];
    Material& s = (*this)["S"];
    Material& o = (*this)["O"];
    Material& a = (*this)["A"];
    Material& b = (*this)["B"];
    const auto day = date::TimeDuration::FromHours(24.0);
    // The material to destroy is a facility with a source and an output, and it stands between two
    // others in precedence, so four materials hold entries for it.
    Edit([&] {
        f.AddOrUpdateRefining(s, o, 0.8);
        a.SetPredecessor(f, day);
        f.SetPredecessor(b, day);
    });
    const std::string before = document.Save();
    // Entries left on the other materials would point to a destroyed object, so each of the four
    // must be cleared.
    Edit([&] { f.Destroy(); });
    EXPECT_TRUE(o.refiningSources().empty());
    EXPECT_TRUE(s.destinations().empty());
    EXPECT_TRUE(a.predecessors().empty());
    EXPECT_TRUE(b.successors().empty());
    ASSERT_NO_THROW(document.CheckObjects());
    // Undo has to bring back the material and its entries on the others, with the same ids, for
    // the saved text to match.
    document.Undo();
    EXPECT_TRUE(document.Save() == before);
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST_F(MaterialFixture, RelationsSurviveTheProjectFile)
{
    Edit([&] {
        (*this)["A"].AddOrUpdateSource((*this)["B"], 1.25);
        (*this)["F"].AddOrUpdateRefining((*this)["S"], (*this)["O"], 0.8);
        (*this)["F"].AddOrUpdateRefining((*this)["S"], (*this)["S"], 1.0);
        (*this)["C"].SetPredecessor((*this)["A"], date::TimeDuration::FromHours(36.0));
        (*this)["E"].GetProperty("maximumHaulDistance")->SetValue(std::any(std::optional<double>(900.0)));
    });
    const std::string saved = document.Save();
    auto opened = Document::Open(saved);
    ASSERT_NO_THROW(opened->CheckObjects());
    // Saving the opened document must reproduce the text exactly, which covers every stored field
    // and the order of the entries.
    EXPECT_TRUE(opened->Save() == saved);
    auto& objects = opened->GetManager().GetObjectManager();
    // The opened document has objects of its own. They are found by the object ids, which the file
    // keeps, as the pointers of the fixture belong to the first document.
    const auto* f = static_cast<Material*>(objects.GetObject((*this)["F"].GetObjectId()));
    const auto* s = static_cast<Material*>(objects.GetObject((*this)["S"].GetObjectId()));
    const auto* o = static_cast<Material*>(objects.GetObject((*this)["O"].GetObjectId()));
    EXPECT_EQ(f->massUsage(), MassUsage::Facility);
    EXPECT_EQ(f->GetRefiningCoeff(*s, *o), 0.8);
    // The refining of S into itself is recorded on S, so O has just the one entry.
    EXPECT_EQ(o->refiningSources().size(), 1u);
}

// Each relation is checked against the entry on the other material: a
// source whose material does not list the destination is caught, and a file
// that holds such a relation is refused, naming the material and the rule.
TEST_F(MaterialFixture, CheckObjectFindsOneSidedRelations)
{
    Material& a = (*this)["A"];
    Material& b = (*this)["B"];
    Material& f = (*this)["F"];
    Material& s = (*this)["S"];
    Material& o = (*this)["O"];
    Edit([&] {
        a.AddOrUpdateSource(b, 1.0);
        f.AddOrUpdateRefining(s, o, 0.8);
    });
    const std::string saved = document.Save();
    // Empties one container field of one material in the saved text and leaves the entry on the
    // other material as it was.
    const auto withoutField = [&](const Material& material, const char* field) {
        return EditObject(saved, material.GetObjectId(), [&](const std::string& e) {
            return ReplaceField(e, field, std::string("<") + field + " type=\"container\"></" + field + ">");
        });
    };
    struct OneSidedCase {
        std::string xml;
        // The material that reports the broken rule, which is not the one whose field was emptied.
        // In the first case b loses its destinations, and a fails because its source no longer
        // lists it.
        const Material* failing;
        std::string rule;
    };
    const OneSidedCase cases[] = {
        {withoutField(b, "destinations"), &a, "mirror != source.destinations().end()"},
        {withoutField(o, "refiningSources"), &f, "back != refined.refiningSources().end()"},
        {withoutField(a, "sources"), &b, "HasDestination(*destination)"},
    };
    for (const OneSidedCase& c : cases) {
        // Names the rule in the output, so a failure in the loop shows which case it belongs to.
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ThrownText([&] { Document::Open(c.xml); }), "The file is damaged: Material "
                + serialization::FormatUuid(c.failing->GetObjectId()) + " breaks the rule: " + c.rule + ".");
    }
}

// Precedence is kept acyclic by SetPredecessor; a damaged file may still hold
// a cycle, and the recursive walk must end on it.
TEST_F(MaterialFixture, RecursiveWalkEndsOnACycleFromAFile)
{
    Material& a = (*this)["A"];
    Material& b = (*this)["B"];
    const auto day = date::TimeDuration::FromHours(24.0);
    // The legal half of the circle is made through the setter. The other half has to be written
    // into the text, since SetPredecessor would refuse it.
    Edit([&] { b.SetPredecessor(a, day); });
    const std::string saved = document.Save();
    // a gets b as its predecessor as well, on both sides.
    std::string xml = EditObject(saved, a.GetObjectId(), [&](const std::string& e) {
        const std::string id = serialization::FormatUuid(b.GetObjectId());
        std::string edited = ReplaceField(e, "predecessors",
            "<predecessors type=\"container\">\n      <predecessors type=\"container\">\n        <predecessors type=\"uuid\">"
                + id + "</predecessors>\n        <predecessors type=\"duration\">24:00:00</predecessors>\n      </predecessors>\n    </predecessors>");
        return edited;
    });
    // The matching successor entry is needed too, because a file with a one-sided relation is
    // refused when it is opened.
    xml = EditObject(xml, b.GetObjectId(), [&](const std::string& e) {
        return ReplaceField(e, "successors",
            "<successors type=\"container\">\n      <successors type=\"uuid\">" + serialization::FormatUuid(a.GetObjectId())
                + "</successors>\n    </successors>");
    });
    auto opened = Document::Open(xml);
    auto& objects = opened->GetManager().GetObjectManager();
    const auto* restoredA = static_cast<Material*>(objects.GetObject(a.GetObjectId()));
    const auto* other = static_cast<Material*>(objects.GetObject((*this)["C"].GetObjectId()));
    // Makes sure the circle was really read from the file; without it the next check would prove
    // nothing.
    ASSERT_TRUE(restoredA->HasPredecessor(*static_cast<Material*>(objects.GetObject(b.GetObjectId())), false));
    // The material searched for is not part of the circle, so the walk cannot stop by finding it.
    // It ends only if materials already visited are not entered again.
    EXPECT_FALSE(restoredA->HasPredecessor(*other, true));
}
