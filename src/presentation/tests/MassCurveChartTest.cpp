/*
 * Checks the settings of mass curves and charts: values that read differently from what is stored,
 * links that follow their target objects, and the saved form. Tests change the fixture's curve and
 * chart inside Edit, then look at the getters, at the object's text in the saved document, or at a
 * document reopened from that text. Comparing getter and stored text matters here, since several
 * properties hide a stored value while it does not apply. Undo is used to show that links return
 * with a destroyed object.
 */
#include "PresentationFixture.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "presentation/Chart.h"
#include "presentation/MassCurve.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Transaction.h"

namespace hl::presentation::test {
namespace {

// The base fixture is constructed before these members, so the initializers can already call Make,
// which uses the document and settings.
class MassCurveChartTest : public PresentationFixture {
protected:
    MassCurve* curve = Make<MassCurve>();
    Chart* chart = Make<Chart>();

    // Creates the object in an edit of its own, so it is already part of the document when the
    // pointer is returned.
    template <class T>
    T* Make()
    {
        T* made = nullptr;
        Edit([&] { made = serialization::Create<T>(&settings); });
        return made;
    }

    // Wraps the value in std::any with exactly the type T, so callers cast object pointers to
    // StateObject* first. The assertion leaves only the lambda: a refused value is reported with
    // the property name, but the calling test goes on.
    template <class T>
    void Set(domain::Object& object, const std::string& property, const T& value)
    {
        Edit([&] { ASSERT_TRUE(object.GetProperty(property)->SetValue(std::any(value))) << property; });
    }

    // Uses EditObject as a reader: the callback keeps a copy of the object's text and returns it
    // unchanged, and the resulting document text is dropped.
    std::string Stored(const domain::Object& object)
    {
        std::string element;
        domain::test::EditObject(document->Save(), object.GetObjectId(), [&](const std::string& text) {
            element = text;
            return text;
        });
        return element;
    }

    // Finds the counterpart by object id, since a reopened document has its own instances. The
    // result is null if the object found has another class.
    template <class T>
    T* Reopened(domain::test::Document& reopened, const domain::Object& object)
    {
        return dynamic_cast<T*>(reopened.GetManager().GetObjectManager().GetObject(object.GetObjectId()));
    }
};

TEST_F(MassCurveChartTest, Defaults)
{
    EXPECT_EQ(curve->unit(), "");
    EXPECT_TRUE(curve->materials().empty());
    EXPECT_EQ(curve->groundZeroLocation(), nullptr);
    EXPECT_EQ(curve->groundZeroStation(), 0.0);
    EXPECT_FALSE(curve->onlyMustHaulTasks());
    EXPECT_TRUE(chart->locations().empty());
    EXPECT_TRUE(chart->plannedQuantities() && chart->actualQuantities() && chart->plannedHauls() && chart->actualHauls());
    EXPECT_FALSE(chart->IsIncludeFacilityHauls());
    EXPECT_FALSE(chart->IsStackTypes());
    EXPECT_TRUE(chart->cumulative());
    EXPECT_GT(curve->id(), 0);
}

// The station is stored at any time but reads as 0 while no location is set. Setting a location
// brings the stored 12.5 back, whereas losing the location by its destruction clears the stored
// value too.
TEST_F(MassCurveChartTest, TheGroundZeroStationAppliesOnlyWithALocation)
{
    Edit([&] { ASSERT_TRUE(curve->GetProperty("groundZeroStation")->SetValue(std::any(12.5))); });
    EXPECT_EQ(curve->groundZeroStation(), 0.0);
    EXPECT_EQ(std::any_cast<double>(curve->GetPropertyValue("groundZeroStation")), 0.0);
    EXPECT_FALSE(curve->GetProperty("groundZeroStation")->IsEditable());
    EXPECT_NE(Stored(*curve).find(">12.5<"), std::string::npos) << "the file holds the stored station";
    // Cloned while the station is hidden, so the copy gets the 0 that is read and not the 12.5
    // that is stored.
    MassCurve* copy = nullptr;
    Edit([&] { copy = static_cast<MassCurve*>(curve->Clone()); });
    EXPECT_EQ(Stored(*copy).find(">12.5<"), std::string::npos) << "a clone stores what it reads";

    Set(*curve, "groundZeroLocation", static_cast<serialization::StateObject*>(sample.road));
    EXPECT_EQ(curve->groundZeroStation(), 12.5);
    EXPECT_TRUE(curve->GetProperty("groundZeroStation")->IsEditable());
    domain::Location* spare = nullptr;
    Edit([&] { spare = serialization::Create<domain::Location>(project.rootLocation()); });
    // Moves the link to a location made for this test, so that destroying it leaves the sample's
    // road alone.
    Set(*curve, "groundZeroLocation", static_cast<serialization::StateObject*>(spare));
    Edit([&] { spare->Destroy(); });
    EXPECT_EQ(curve->groundZeroLocation(), nullptr);
    // The getter would read 0 without a location anyway, so the saved text is what proves the
    // reset.
    EXPECT_NE(Stored(*curve).find("<groundZeroStation type=\"double\">0<"), std::string::npos)
        << "losing the location resets the station";
}

TEST_F(MassCurveChartTest, MaterialFactorsFollowTheirMaterials)
{
    // The same steps run for both owners. They share no interface for factors here, so the two
    // lambdas choose the class by dynamic_cast.
    for (domain::Object* owner : std::initializer_list<domain::Object*> {curve, chart}) {
        // The explicit return type keeps this a reference. Calling it anew after a change reads
        // the current map.
        auto factors = [owner]() -> const MaterialFactors::Map& {
            if (auto* asCurve = dynamic_cast<MassCurve*>(owner)) {
                return asCurve->materials();
            }
            return static_cast<Chart*>(owner)->materials();
        };
        auto set = [owner](const domain::Material& material, double factor) {
            if (auto* asCurve = dynamic_cast<MassCurve*>(owner)) {
                asCurve->SetMaterialFactor(material, factor);
            } else {
                static_cast<Chart*>(owner)->SetMaterialFactor(material, factor);
            }
        };
        // Three calls leave two entries, since the second factor for rock, 0.5, replaces 1.0.
        // Destroying the spare material removes its entry, and undo brings back both.
        domain::Material* spare = nullptr;
        Edit([&] {
            spare = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
            set(*sample.rock, 1.0);
            set(*spare, 2.0);
            set(*sample.rock, 0.5);
        });
        EXPECT_EQ(factors().size(), 2u) << owner->GetClassName();
        EXPECT_EQ(factors().at(sample.rock), 0.5);
        // Factors change through SetMaterialFactor; the generic property refuses a whole map.
        EXPECT_FALSE(owner->GetProperty("materials")->SetValue(std::any(MaterialFactors::Map {})));
        Edit([&] { spare->Destroy(); });
        EXPECT_EQ(factors().size(), 1u);
        document->Undo();
        EXPECT_EQ(factors().size(), 2u);
        // An unchanged factor still records a change.
        serialization::Transaction transaction(document->GetManager().GetTransactionManager());
        set(*sample.rock, 0.5);
        EXPECT_TRUE(document->GetManager().GetHistoryManager().IsChangesPending());
        // Committed inside the loop, so the transaction is closed before the next owner's edits
        // begin.
        transaction.Commit("Same factor");
    }
    document->CheckObjects();
}

// Filled in opposite orders, equal content must still produce the same text, so the saved order
// cannot depend on the order of insertion.
TEST_F(MassCurveChartTest, EqualMapsAndSetsStoreIdenticalFields)
{
    MassCurve* other = Make<MassCurve>();
    Chart* otherChart = Make<Chart>();
    Edit([&] {
        curve->SetMaterialFactor(*sample.rock, 1.0);
        curve->SetMaterialFactor(*sample.fill, -1.0);
        other->SetMaterialFactor(*sample.fill, -1.0);
        other->SetMaterialFactor(*sample.rock, 1.0);
        chart->AddLocation(*sample.sectionA);
        chart->AddLocation(*sample.road);
        chart->AddLocation(*sample.sectionB);
        otherChart->AddLocation(*sample.sectionB);
        otherChart->AddLocation(*sample.road);
        otherChart->AddLocation(*sample.sectionA);
    });
    // Cuts out one field, because the whole elements belong to different objects. Searching for
    // the closing tag with its line break and indentation stops at the field's own end and not at
    // a nested tag.
    const auto fields = [this](const domain::Object& object, const std::string& field) {
        const std::string element = Stored(object);
        const auto start = element.find("<" + field + " type=\"container\">");
        const auto end = element.find("\n    </" + field + ">", start);
        return element.substr(start, end - start);
    };
    EXPECT_EQ(fields(*curve, "materials"), fields(*other, "materials"));
    EXPECT_EQ(fields(*chart, "locations"), fields(*otherChart, "locations"));
    const auto reopened = OpenDocument(document->Save());
    EXPECT_EQ(Reopened<MassCurve>(*reopened, *curve)->materials().size(), 2u);
    EXPECT_EQ(Reopened<Chart>(*reopened, *chart)->locations().size(), 3u);
}

// The values set here differ from the defaults, so a former field name that was not recognised
// would show up as an empty map or a default flag.
TEST_F(MassCurveChartTest, FormerFieldIdsAreRead)
{
    Edit([&] {
        curve->SetMaterialFactor(*sample.rock, 3.0);
        ASSERT_TRUE(curve->GetProperty("onlyMustHaulTasks")->SetValue(std::any(true)));
        chart->SetMaterialFactor(*sample.fill, 2.0);
        ASSERT_TRUE(chart->GetProperty("plannedQuantities")->SetValue(std::any(false)));
        ASSERT_TRUE(chart->GetProperty("actualQuantities")->SetValue(std::any(false)));
    });
    // Opening and closing tags need separate passes, as the slash keeps the first search from
    // matching closing tags. The search resumes at the replaced position, so the new name must not
    // begin with the old one, or the loop would not end.
    const auto rename = [](std::string element, const std::string& from, const std::string& to) {
        for (auto at = element.find("<" + from); at != std::string::npos; at = element.find("<" + from, at)) {
            element.replace(at + 1, from.size(), to);
        }
        for (auto at = element.find("</" + from); at != std::string::npos; at = element.find("</" + from, at)) {
            element.replace(at + 2, from.size(), to);
        }
        return element;
    };
    std::string text = domain::test::EditObject(document->Save(), curve->GetObjectId(), [&](const std::string& element) {
        return rename(rename(element, "materials", "materialTypes"), "onlyMustHaulTasks", "onlyMaximizeUsageTasks");
    });
    text = domain::test::EditObject(text, chart->GetObjectId(), [&](const std::string& element) {
        return rename(rename(rename(element, "materials", "materialTypes"), "plannedQuantities", "plannedAmounts"),
            "actualQuantities", "actualAmounts");
    });
    const auto reopened = OpenDocument(text);
    const MassCurve* restoredCurve = Reopened<MassCurve>(*reopened, *curve);
    const Chart* restoredChart = Reopened<Chart>(*reopened, *chart);
    ASSERT_TRUE(restoredCurve && restoredChart);
    EXPECT_EQ(restoredCurve->materials().size(), 1u);
    EXPECT_TRUE(restoredCurve->onlyMustHaulTasks());
    EXPECT_EQ(restoredChart->materials().size(), 1u);
    EXPECT_FALSE(restoredChart->plannedQuantities());
    EXPECT_FALSE(restoredChart->actualQuantities());
}

// The stored flags stay true throughout, while the getters report whether they apply. Stacking
// reads false with four or two series on and true with one.
TEST_F(MassCurveChartTest, DependentSwitchesReadAsTheyApply)
{
    Set(*chart, "stackTypes", true);
    Set(*chart, "includeFacilityHauls", true);
    EXPECT_FALSE(chart->IsStackTypes()) << "four series on";
    EXPECT_FALSE(chart->GetProperty("stackTypes")->IsEditable());
    EXPECT_TRUE(chart->IsIncludeFacilityHauls());
    // Planned quantities and actual hauls remain on. That is still too many for stacking, and
    // facility hauls no longer apply although one haul series is left.
    Set(*chart, "actualQuantities", false);
    Set(*chart, "plannedHauls", false);
    EXPECT_FALSE(chart->IsStackTypes()) << "two series on";
    EXPECT_FALSE(chart->IsIncludeFacilityHauls());
    EXPECT_FALSE(chart->GetProperty("includeFacilityHauls")->IsEditable());
    // Copied while stacking reads false, so the clone stores false and does not regain the flag
    // when it is down to one series later.
    Chart* copy = nullptr;
    Edit([&] { copy = static_cast<Chart*>(chart->Clone()); });
    Set(*chart, "actualHauls", false);
    EXPECT_TRUE(chart->IsStackTypes()) << "one series on: the stored flag reads again";
    EXPECT_TRUE(std::any_cast<bool>(chart->GetPropertyValue("stackTypes")));
    Set(*copy, "actualHauls", false);
    EXPECT_FALSE(copy->IsStackTypes()) << "the clone stored what it read";
}

TEST_F(MassCurveChartTest, ChartAreasFollowTheirObjects)
{
    domain::Location* spare = nullptr;
    // Adding a location twice keeps one entry, and removing one that was not added has no effect,
    // which leaves the spare and the road.
    Edit([&] {
        spare = serialization::Create<domain::Location>(project.rootLocation());
        chart->AddLocation(*spare);
        chart->AddLocation(*spare);
        chart->AddLocation(*sample.road);
        chart->RemoveLocation(*sample.sectionA);
    });
    EXPECT_EQ(chart->locations().size(), 2u);
    EXPECT_TRUE(chart->HasLocation(*spare));
    Edit([&] { spare->Destroy(); });
    EXPECT_EQ(chart->locations(), Chart::Locations({sample.road}));
    document->Undo();
    EXPECT_EQ(chart->locations().size(), 2u);
    Edit([&] { chart->ClearLocations(); });
    EXPECT_TRUE(chart->locations().empty());
    document->CheckObjects();
}

} // namespace
} // namespace hl::presentation::test
