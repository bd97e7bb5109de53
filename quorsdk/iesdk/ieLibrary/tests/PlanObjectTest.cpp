/*
 * Checks the plan objects: points, lines, arcs, labels, block inserts and sheet points. One group
 * covers their type numbers, the factory for empty objects and cloning. Another fixes what
 * CopyFrom does with each part of the target, since some parts are replaced, some kept when the
 * source has none, and some appended to. The rest follows stations, which carry an object's
 * coordinates and name, through visiting and transforming.
 */
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IETextLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// The default name is empty, which the naming tests rely on to make a nameless station.
DexStation MakeStation(double x, double y, double z, const char16_t* name = u"")
{
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    station.Set(x, y, z);
    station.SetName(CJovStringW(name));
    return station;
}

// Builds a notes collection that owns one note; the caller receives ownership of the whole.
std::unique_ptr<DexPhotoNotes> OneNote(const char16_t* file)
{
    auto notes = std::make_unique<DexPhotoNotes>();
    auto note = std::make_unique<DexPhotoNote>();
    note->SetFileName(CJovStringW(file));
    notes->AddPhotoNote(std::move(note));
    return notes;
}

// Records the address of every station it is shown, so a test can check which stations were
// visited and not just how many. Returning false asks the walk to stop.
class CountingVisitor : public DexPositionVisitor {
public:
    explicit CountingVisitor(int stopAfter = 1000) : m_stopAfter(stopAfter) {}
    bool Visit(DexStation& station) override
    {
        visited.push_back(&station);
        // The station is recorded before the test, so with a limit of 1 the first visit gives 1 <
        // 1, which is false, and the walk ends after one station. The default of 1000 is never
        // reached here.
        return int(visited.size()) < m_stopAfter;
    }
    std::vector<DexStation*> visited;

private:
    int m_stopAfter;
};

// The type and geometry numbers are written out as literals, so renumbering a class shows up here.
TEST(PlanObjectTest, EachClassAnswersItsTypeAndGeometry)
{
    const struct {
        std::unique_ptr<DexObject> object;
        int type;
        int geometry;
    } cases[] = {
        {std::make_unique<DexDesignPoint>(), 0, 0},  {std::make_unique<DexPtlPoint>(), 1, 0},
        {std::make_unique<DexSheetPoint>(), 3, 1},   {std::make_unique<DexPolyLine>(false), 4, 2},
        {std::make_unique<DexArea>(false), 5, 2},    {std::make_unique<DexArc>(), 7, 2},
        {std::make_unique<DexTextLabel>(), 10, 0},   {std::make_unique<DexCircle>(), 11, 2},
        {std::make_unique<DexBlockInsert>(), 13, 0}, {std::make_unique<DexMultiCoordPoint>(), 14, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.object->GetObjectType(), c.type);
        EXPECT_EQ(c.object->GetGeometryType(), c.geometry) << c.type;
        EXPECT_EQ(c.object->GetState(), IDexStateInterface::StateExisting) << c.type;
        // Being a point object depends on the type, not the geometry: types 10 and 13 also have
        // geometry 0 but are not point objects.
        EXPECT_EQ(c.object->IsPointObject(), c.type < 3) << c.type;
        // The factory makes the same class, and the clone keeps it.
        auto empty = CreateEmptyObject(*c.object);
        ASSERT_TRUE(empty) << c.type;
        EXPECT_EQ(empty->GetObjectType(), c.type);
        auto clone = c.object->Clone();
        ASSERT_TRUE(clone) << c.type;
        EXPECT_EQ(clone->GetObjectType(), c.type);
    }
    // Type 2 has no object in the table, so the upper edge of the point range is checked through
    // the free function: 2 is inside, 3 is not.
    EXPECT_TRUE(IsPointObjectType(2));
    EXPECT_FALSE(IsPointObjectType(3));
}

// The factory answers with an empty pointer for a region and for a type it does not know, so its
// callers must check the result.
TEST(PlanObjectTest, FactoryMakesNothingForRegionsAndUnknownTypes)
{
    DexRegion region;
    EXPECT_FALSE(CreateEmptyObject(region));

    struct Odd : IDexObjInterface {
        // 8 is not among the types in the table above.
        int GetObjectType() const override { return 8; }
    } odd;
    EXPECT_FALSE(CreateEmptyObject(odd));

    // Empty polylines and areas made by the factory hold their own vertices.
    DexPolyLine byReference(true);
    auto line = CreateEmptyObject(byReference);
    // The source is in reference mode and the new object is not, so the factory does not carry
    // this mode over.
    EXPECT_FALSE(static_cast<DexPolyLine&>(*line).IsReferenceMode());
    DexArea areaByReference(true);
    auto area = CreateEmptyObject(areaByReference);
    EXPECT_FALSE(static_cast<DexArea&>(*area).IsReferenceMode());
    EXPECT_TRUE(static_cast<DexArea&>(*area).IsClosed());
}

// A source with neither a layer nor the by-code flag leaves the target's layer alone, and missing
// drawing properties leave the target's untouched, down to the same object.
TEST(PlanObjectTest, CopyKeepsLayerAndDrawingWhenTheSourceHasNone)
{
    DexLayer targetLayer;
    DexDesignPoint target;
    target.SetLayer(&targetLayer, false);
    target.SetDrawProperties(std::make_unique<DexDrawPointProperties>());
    IDexDrawProperties* targetDrawing = target.GetDrawProperties();

    DexDesignPoint bare;
    target.CopyFrom(bare, nullptr);
    EXPECT_EQ(target.GetLayer(), &targetLayer);
    EXPECT_EQ(target.GetDrawProperties(), targetDrawing);

    // Layer by code without a layer: the flag comes and the layer goes.
    DexDesignPoint byCode;
    byCode.SetLayer(nullptr, true);
    target.CopyFrom(byCode, nullptr);
    // A null layer is taken over here because the by-code flag is set; with the bare source above,
    // the null was ignored.
    EXPECT_EQ(target.GetLayer(), nullptr);
    EXPECT_TRUE(target.IsLayerByCode());

    // A source with drawing properties gives a clone of them.
    DexLayer sourceLayer;
    DexDesignPoint drawn;
    drawn.SetLayer(&sourceLayer, false);
    auto properties = std::make_unique<DexDrawPointProperties>();
    properties->SetColor(0x123456);
    drawn.SetDrawProperties(std::move(properties));
    target.CopyFrom(drawn, nullptr);
    EXPECT_EQ(target.GetLayer(), &sourceLayer);
    EXPECT_FALSE(target.IsLayerByCode());
    ASSERT_NE(target.GetDrawProperties(), nullptr);
    // The addresses must differ: each object owns its drawing properties through a unique_ptr, so
    // sharing one would free it twice.
    EXPECT_NE(target.GetDrawProperties(), drawn.GetDrawProperties());
    DexColor color = 0;
    EXPECT_TRUE(target.GetDrawProperties()->GetColor(color));
    EXPECT_EQ(color, 0x123456u);
}

// State, generated flag and id are overwritten, while code values are added to those already
// there. Copying is therefore not repeatable without effect.
TEST(PlanObjectTest, CopyCarriesStateGeneratedIdAndAppendsCodes)
{
    DexCodeDescription description(u"TREE");
    DexDesignPoint source;
    source.AddCodeValues(std::make_unique<DexCodeValues>(&description));
    source.SetState(IDexStateInterface::StateUndefined);
    source.SetGenerated(true);
    source.SetId(u"id7");

    DexDesignPoint target;
    target.CopyFrom(source, nullptr);
    // The second copy from the same source brings the count to 2; replacing the codes would leave
    // it at 1.
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetCodeValuesCount(), 2);
    // The code values are copied, but the description they point to is shared and compared by
    // address. It is declared first and so outlives both points.
    EXPECT_EQ(target.GetCodeValues(1)->GetCodeDescription(), &description);
    EXPECT_EQ(target.GetState(), IDexStateInterface::StateUndefined);
    EXPECT_TRUE(target.IsGenerated());
    EXPECT_EQ(target.GetId(), CJovStringW(u"id7"));
}

TEST(PlanObjectTest, CloneOwnsItsPhotoNotes)
{
    auto source = std::make_unique<DexDesignPoint>();
    source->SetPhotoNotes(OneNote(u"a.jpg"));
    auto clone = source->Clone();
    // The source is destroyed before the clone is read, so notes shared between the two would
    // already be gone.
    source.reset();
    ASSERT_NE(clone->GetPhotoNotes(), nullptr);
    ASSERT_EQ(clone->GetPhotoNotes()->GetPhotoNoteCount(), 1);
    EXPECT_EQ(clone->GetPhotoNotes()->GetPhotoNote(0)->GetFileName(), CJovStringW(u"a.jpg"));

    // A source without notes drops the target's.
    DexDesignPoint bare;
    clone->CopyFrom(bare, nullptr);
    // Notes are replaced as a whole, unlike layer and drawing properties, which survive a source
    // that has none.
    EXPECT_EQ(clone->GetPhotoNotes(), nullptr);
}

// A station's name replaces the point's only when it is not empty. With "P1" held, a nameless
// station leaves "P1", while one named "P2" gives "P2".
TEST(PlanObjectTest, NamelessStationsNeverEraseAName)
{
    const struct {
        const char16_t* current;
        const char16_t* incoming;
        const char16_t* expected;
    } cases[] = {
        {u"P1", u"", u"P1"},
        {u"P1", u"P2", u"P2"},
        {u"", u"", u""},
        {u"", u"P3", u"P3"},
    };
    for (const auto& c : cases) {
        DexDesignPoint point;
        point.SetName(CJovStringW(c.current));
        point.SetStation(MakeStation(1, 2, 3, c.incoming));
        EXPECT_EQ(point.GetName(), CJovStringW(c.expected)) << int(c.current[0]) << int(c.incoming[0]);
        // The coordinates are taken even when the name is not.
        EXPECT_EQ(point.GetStation().X, 1);

        // The copy follows the same rule.
        DexDesignPoint source;
        // The source gets its name from this station alone, so a nameless station makes a nameless
        // source.
        source.SetStation(MakeStation(4, 5, 6, c.incoming));
        DexDesignPoint target;
        target.SetName(CJovStringW(c.current));
        target.CopyFrom(source, nullptr);
        EXPECT_EQ(target.GetName(), CJovStringW(c.expected));
        EXPECT_EQ(target.GetStation().Z, 6);
    }
}

// These objects keep no name of their own beside the station's: setting one through the interface
// must show up in the station.
TEST(PlanObjectTest, SingleStationObjectsNameTheirStation)
{
    std::unique_ptr<DexSingleStationObject> objects[] = {
        std::make_unique<DexDesignPoint>(), std::make_unique<DexArc>(), std::make_unique<DexCircle>(),
        std::make_unique<DexTextLabel>(), std::make_unique<DexBlockInsert>()};
    for (auto& object : objects) {
        // The call goes through the name interface, so this covers callers that know the object
        // only by that type.
        static_cast<IDexNameInterface&>(*object).SetName(u"N1");
        EXPECT_EQ(object->GetStation().GetName(), CJovStringW(u"N1"));
        CountingVisitor visitor;
        EXPECT_TRUE(object->VisitPositions(visitor));
        ASSERT_EQ(visitor.visited.size(), 1u);
        // The visitor must receive the object's own station and not a copy, or changes made during
        // a visit would be lost.
        EXPECT_EQ(visitor.visited[0], &object->GetStation());
    }
}

TEST(PlanObjectTest, DesignPointCopiesSurfaceFlagAndNotes)
{
    DexDesignPoint point;
    EXPECT_TRUE(point.IsUsedInSurface());
    point.SetUsedInSurface(false);
    point.SetNotes(u"note");
    EXPECT_EQ(point.GetStation().GetNotes(), CJovStringW(u"note"));

    DexPtlPoint ptl;
    // The mode starts at 1 and surface use at true. Both are changed before cloning, so a clone
    // that kept the defaults would fail.
    EXPECT_EQ(ptl.GetPtlMode(), 1);
    ptl.SetPtlData(u"a", u"b", 3);
    ptl.SetUsedInSurface(false);
    auto copy = ptl.Clone();
    auto& ptlCopy = static_cast<DexPtlPoint&>(*copy);
    EXPECT_EQ(ptlCopy.GetFirstPointIdRefs(), CJovStringW(u"a"));
    EXPECT_EQ(ptlCopy.GetSecondPointIdRefs(), CJovStringW(u"b"));
    EXPECT_EQ(ptlCopy.GetPtlMode(), 3);
    EXPECT_FALSE(ptlCopy.IsUsedInSurface());
}

TEST(PlanObjectTest, DesignPointTransformMovesTheStationAndItsGeoidHeight)
{
    DexDesignPoint point;
    point.SetStation(MakeStation(1, 0, 2));
    point.GetStation().SetGeoidHeight(3);
    // The arguments are offset, the scales for X, Y and Z, and an angle in degrees. Turning (1, 0)
    // by 90 gives (0, 1). Scaling comes before the offset: Z is 2 * 2 + 10 = 14, and the geoid
    // height 3 * 2 + 10 = 16.
    point.Transform(DexPosition3D(0, 0, 10), 1, 1, 2, 90);
    // The cosine of 90 degrees in radians is not exactly zero in floating point, so X and Y need a
    // tolerance; the heights come out exact.
    EXPECT_NEAR(point.GetStation().X, 0, 1e-12);
    EXPECT_NEAR(point.GetStation().Y, 1, 1e-12);
    EXPECT_EQ(point.GetStation().Z, 14);
    EXPECT_EQ(point.GetStation().GetGeoidHeight(), 16);
}

// Beside its main station the point holds further stations by coordinate kind. Copying clones kind
// 1 and leaves out kind 5, although the source accepts and counts both.
TEST(PlanObjectTest, MultiCoordPointClonesKeepNamedKindsOnly)
{
    DexMultiCoordPoint point;
    auto geodetic = std::make_unique<DexStation>(DexStation::DefaultPointFlags, 1);
    geodetic->Set(60, 25, 10);
    point.SetKindStation(std::move(geodetic));
    point.SetKindStation(std::make_unique<DexStation>(DexStation::DefaultPointFlags, 5));
    ASSERT_EQ(point.GetKindStationCount(), 2);

    auto clone = point.Clone();
    auto& copy = static_cast<DexMultiCoordPoint&>(*clone);
    EXPECT_EQ(copy.GetKindStationCount(), 1);
    ASSERT_NE(copy.GetKindStation(1), nullptr);
    EXPECT_NE(copy.GetKindStation(1), point.GetKindStation(1));
    EXPECT_EQ(copy.GetKindStation(1)->X, 60);
    EXPECT_EQ(copy.GetKindStation(5), nullptr);

    // A kind already held stays.
    auto other = std::make_unique<DexStation>(DexStation::DefaultPointFlags, 1);
    other->Set(1, 1, 1);
    DexMultiCoordPoint target;
    target.SetKindStation(std::move(other));
    target.CopyFrom(point, nullptr);
    // The target's own station of kind 1, with X = 1, wins over the source's with X = 60: copying
    // fills gaps and does not overwrite.
    EXPECT_EQ(target.GetKindStation(1)->X, 1);

    // Only the main station is visited and transformed.
    CountingVisitor visitor;
    point.VisitPositions(visitor);
    EXPECT_EQ(visitor.visited.size(), 1u);
    point.Transform(DexPosition3D(5, 5, 5), 1, 1, 1, 0);
    // The offset of 5 moves the main station only, so X of the kind station stays at 60.
    EXPECT_EQ(point.GetKindStation(1)->X, 60);
}

// The station lies on the X axis, and its chainage is fixed at 100 so that a transform can be
// checked for leaving it alone.
std::unique_ptr<DexOffsetStation> MakeOffsetStation(double x, double offsetDistance)
{
    auto station = std::make_unique<DexOffsetStation>(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    station->Set(x, 0, 0);
    station->OffsetDistance = offsetDistance;
    station->AlignChainage = 100;
    return station;
}

// The copied stations follow the target's own in source order: 1 from the target, then 2 and 3. As
// with code values, a second copy would add them again.
TEST(PlanObjectTest, SheetPointCopyAppendsClonesAfterItsOwn)
{
    DexSheetPoint source;
    source.SetName(u"S");
    source.AddOffsetStation(MakeOffsetStation(2, 0.5));
    source.AddOffsetStation(MakeOffsetStation(3, 0.7));
    DexSheetPoint target;
    target.AddOffsetStation(MakeOffsetStation(1, 0.1));
    target.CopyFrom(source, nullptr);
    ASSERT_EQ(target.GetOffsetStationCount(), 3);
    EXPECT_EQ(target.GetOffsetStation(0)->X, 1);
    EXPECT_EQ(target.GetOffsetStation(1)->X, 2);
    EXPECT_EQ(target.GetOffsetStation(2)->OffsetDistance, 0.7);
    // The appended station is a clone, so changing or destroying the source does not affect the
    // target.
    EXPECT_NE(target.GetOffsetStation(1), source.GetOffsetStation(0));
    EXPECT_EQ(target.GetName(), CJovStringW(u"S"));
    EXPECT_EQ(target.GetOffsetStation(3), nullptr);
    EXPECT_EQ(target.GetOffsetStation(-1), nullptr);
}

TEST(PlanObjectTest, SheetPointIgnoresNullStationsAndTransformsTheRest)
{
    DexSheetPoint point;
    point.AddOffsetStation(nullptr);
    // A null station is dropped without taking an index, so the stations added next start at 0.
    EXPECT_EQ(point.GetOffsetStationCount(), 0);
    point.AddOffsetStation(MakeOffsetStation(1, 0.5));
    point.AddOffsetStation(MakeOffsetStation(2, 0.5));
    point.Transform(DexPosition3D(10, 0, 0), 2, 2, 1, 0);
    // Scale first, then offset: 1 * 2 + 10 = 12, and 2 * 2 + 10 = 14 for the second station.
    EXPECT_EQ(point.GetOffsetStation(0)->X, 12);
    EXPECT_EQ(point.GetOffsetStation(1)->X, 14);
    // Offset distance and chainage are not coordinates, so the scale of 2 leaves them at 0.5 and
    // 100.
    EXPECT_EQ(point.GetOffsetStation(1)->OffsetDistance, 0.5);
    EXPECT_EQ(point.GetOffsetStation(1)->AlignChainage, 100);

    CountingVisitor stopAtFirst(1);
    // The visitor refuses after its first station. The walk must skip the second one and pass the
    // false on to its caller.
    EXPECT_FALSE(point.VisitPositions(stopAtFirst));
    EXPECT_EQ(stopAtFirst.visited.size(), 1u);
}

} // namespace
