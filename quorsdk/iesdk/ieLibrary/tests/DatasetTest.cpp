#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IESurface.h"

#include "jov_check_log.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

DexStation At(double x, double y)
{
    DexStation station(DexStation::DefaultPointFlags, 4);
    station.Set(x, y, 0);
    return station;
}

// The vertices of the unit square, counter-clockwise from the origin.
const double SquareX[] = {0, 1, 1, 0};
const double SquareY[] = {0, 0, 1, 1};

std::unique_ptr<DexObject> Line(int vertices, const std::set<int>& gaps, bool closed = false,
                                int type = otPolyLine)
{
    std::unique_ptr<DexPolyLine> line;
    if (type == otArea)
        line = std::make_unique<DexArea>(false);
    else if (type == otBreakline)
        line = std::make_unique<DexBreakline>(DexBreakline::KindStandard, false);
    else
        line = std::make_unique<DexPolyLine>(false);
    for (int i = 0; i < vertices; ++i)
        line->AddVertex(closed ? At(SquareX[i], SquareY[i]) : At(i, 0), gaps.count(i) != 0);
    line->SetClosed(closed);
    return line;
}

// Each vertex by its index on the source line ("0123").
std::string Indices(const DexObject* object, bool closed)
{
    const auto* line = dynamic_cast<const DexPolyLine*>(object);
    if (!line)
        return "not a line";
    std::string text;
    for (int i = 0; i < line->GetVertexCount(); ++i) {
        const DexStation& v = line->GetVertex(i);
        int index = int(v.X);
        if (closed)
            for (int k = 0; k < 4; ++k)
                if (v.X == SquareX[k] && v.Y == SquareY[k])
                    index = k;
        text += char('0' + index);
    }
    return text;
}

std::unique_ptr<DexObject> Point(double x, double y, const char16_t* name = u"P")
{
    auto point = std::make_unique<DexDesignPoint>();
    point->GetStation().Set(x, y, 0);
    point->SetName(CJovStringW(name));
    return point;
}

std::unique_ptr<DexObject> Insert(const boost::shared_ptr<DexBlockDefinition>& definition, double x, double y,
                                  double sx = 1, double sy = 1)
{
    auto insert = std::make_unique<DexBlockInsert>();
    insert->SetBlockDefinition(definition);
    insert->GetStation().Set(x, y, 0);
    insert->SetScale(0, sx);
    insert->SetScale(1, sy);
    return insert;
}

TEST(DatasetTest, KeepingBlocksClosesTheDatasetToObjectsUntilTheNextPreparation)
{
    DexDataset dataset(u"D");
    dataset.AddObject(Point(0, 0));
    dataset.PrepareObjectView(true);
    std::unique_ptr<DexObject> point = Point(1, 1);
    EXPECT_FALSE(dataset.AddObject(point));
    EXPECT_TRUE(point) << "a refused object stays the caller's";
    EXPECT_FALSE(dataset.RemoveObject(0));
    dataset.SplitLines();
    EXPECT_EQ(dataset.GetObjectCount(), 1);

    dataset.PrepareObjectView(false);
    EXPECT_TRUE(dataset.AddObject(point));
    EXPECT_FALSE(point);
    EXPECT_EQ(dataset.GetObjectCount(), 2);
    std::unique_ptr<DexObject> none;
    EXPECT_FALSE(dataset.AddObject(none));
}

TEST(DatasetTest, BreaklinesOfASurfaceAreRefused)
{
    DexDataset dataset;
    std::unique_ptr<DexObject> owned = Line(3, {}, false, otBreakline);
    static_cast<DexBreakline&>(*owned).SetSurfaceName(u"Ground");
    EXPECT_FALSE(dataset.AddObject(owned));
    ASSERT_TRUE(owned);
    static_cast<DexBreakline&>(*owned).SetSurfaceName(CJovStringW());
    EXPECT_TRUE(dataset.AddObject(owned));
    EXPECT_EQ(dataset.GetObjectCount(), 1);
}

TEST(DatasetTest, LinesReturningToTheirStartAreCutThere)
{
    DexDataset dataset;
    auto line = std::make_unique<DexPolyLine>(false);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {5, 5}, {6, 5}})
        line->AddVertex(At(x, y), false);
    dataset.AddObject(std::move(line));
    EXPECT_EQ(dataset.GetObjectCount(), 2);
}

TEST(DatasetTest, SplitLinesReplacesLinesWithGapsByTheirPieces)
{
    struct Case {
        const char* what;
        int vertices;
        std::set<int> gaps;
        bool closed;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"three gaps of five segments", 6, {1, 2, 4}, false, {"01", "34"}},
        {"gap first", 6, {0}, false, {"12345"}},
        {"gap last", 6, {4}, false, {"01234"}},
        {"closed, one gap: the closing segment joins the ends", 4, {1}, true, {"2301"}},
        {"closed, gap on the closing segment", 4, {1, 3}, true, {"01", "23"}},
        {"closed, gap first", 4, {0}, true, {"1230"}},
        {"closed, gap before the last", 4, {2}, true, {"3012"}},
        {"closed, only the closing segment a gap", 4, {3}, true, {"0123"}},
        {"as many gaps as points", 2, {0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        DexDataset dataset;
        dataset.AddObject(Point(9, 9));
        dataset.AddObject(Line(c.vertices, c.gaps, c.closed));
        dataset.SplitLines();
        ASSERT_EQ(dataset.GetObjectCount(), int(c.pieces.size()) + 1) << c.what;
        EXPECT_EQ(dataset.GetObject(0)->GetObjectType(), otDesignPoint) << c.what;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(Indices(dataset.GetObject(int(i) + 1), c.closed), c.pieces[i]) << c.what;
            EXPECT_EQ(static_cast<DexPolyLine*>(dataset.GetObject(int(i) + 1))->GetGapCount(), 0) << c.what;
        }
    }
}

TEST(DatasetTest, SplitLinesLeavesAreasAndLinesWithoutGapsWhole)
{
    DexDataset dataset;
    dataset.AddObject(Line(4, {1}, true, otArea));
    dataset.AddObject(Line(5, {}));
    DexObject* area = dataset.GetObject(0);
    DexObject* line = dataset.GetObject(1);
    dataset.SplitLines();
    ASSERT_EQ(dataset.GetObjectCount(), 2);
    EXPECT_EQ(dataset.GetObject(0), area);
    EXPECT_EQ(dataset.GetObject(1), line);

    // Breaklines are split like polylines; pieces of the later line come first.
    DexDataset split;
    split.AddObject(Line(4, {1}, false, otBreakline));
    split.AddObject(Line(4, {0}));
    split.SplitLines();
    ASSERT_EQ(split.GetObjectCount(), 3);
    EXPECT_EQ(Indices(split.GetObject(0), false), "123");
    EXPECT_EQ(split.GetObject(1)->GetObjectType(), otBreakline);
    EXPECT_EQ(Indices(split.GetObject(1), false), "01");
    EXPECT_EQ(Indices(split.GetObject(2), false), "23");
}

TEST(DatasetTest, RemovalsLeaveNoViewOrObjectListHoldingAFreedObject)
{
    auto definition = boost::make_shared<DexBlockDefinition>();
    definition->AddObject(Point(0, 0));
    for (bool split : {false, true}) {
        DexDataset dataset;
        dataset.AddObject(Line(4, {1}));
        dataset.GetOwnObject(0)->SetId(u"L1");
        dataset.AddObject(Insert(definition, 5, 5));
        std::unique_ptr<DexObjectList> list = std::make_unique<DexObjectList>();
        list->SetName(u"all");
        list->AddObject(dataset.GetOwnObject(0));
        ASSERT_TRUE(dataset.AddObjectList(list));

        dataset.PrepareObjectView(false);
        ASSERT_EQ(dataset.GetObjectCount(), 2);
        if (split)
            dataset.SplitLines();
        else
            EXPECT_TRUE(dataset.RemoveObject(0));
        // The view is the object list again; nothing reads the freed line.
        EXPECT_EQ(dataset.GetObjectCount(), dataset.GetOwnObjectCount()) << split;
        for (int i = 0; i < dataset.GetObjectCount(); ++i)
            EXPECT_EQ(dataset.GetObject(i), dataset.GetOwnObject(i)) << split;
        EXPECT_EQ(dataset.GetObjectList(0)->GetObjectCount(), 0) << split;

        dataset.PrepareObjectView(false);
        EXPECT_EQ(dataset.GetObjectCount(), split ? 3 : 1) << split;
        for (int i = 0; i < dataset.GetObjectCount(); ++i)
            EXPECT_NE(dataset.GetObject(i)->GetObjectType(), otBlockInsert);
    }
    DexDataset empty;
    EXPECT_FALSE(empty.RemoveObject(0));
    EXPECT_FALSE(empty.RemoveObject(-1));
}

// The lines split away leave every object list at once, and a walk in
// progress over a list goes on with the next entry that stays.
TEST(DatasetTest, SplitLinesDropsTheSplitLinesFromEveryObjectList)
{
    DexDataset dataset;
    dataset.AddObject(Line(4, {}));
    dataset.AddObject(Line(4, {1}));
    dataset.AddObject(Point(0, 0));
    dataset.AddObject(Line(5, {2}));
    const char16_t* ids[] = {u"A", u"B", u"C", u"D"};
    for (int i = 0; i < 4; ++i)
        dataset.GetOwnObject(i)->SetId(ids[i]);
    DexObject* kept[] = {dataset.GetOwnObject(0), dataset.GetOwnObject(2)};
    auto all = std::make_unique<DexObjectList>();
    all->SetName(u"all");
    for (int i = 0; i < 4; ++i)
        all->AddObject(dataset.GetOwnObject(i));
    auto splitOnly = std::make_unique<DexObjectList>();
    splitOnly->SetName(u"split");
    splitOnly->AddObject(dataset.GetOwnObject(1));
    splitOnly->AddObject(dataset.GetOwnObject(3));
    ASSERT_TRUE(dataset.AddObjectList(all));
    ASSERT_TRUE(dataset.AddObjectList(splitOnly));
    DexObjectList& walked = *dataset.GetObjectList(0);
    walked.ResetIteration();
    ASSERT_EQ(walked.NextObject(), kept[0]); // the cursor is on "B" now

    dataset.SplitLines();

    EXPECT_EQ(dataset.GetOwnObjectCount(), 2 + 2 + 2);
    EXPECT_EQ(walked.GetObjectCount(), 2);
    EXPECT_EQ(walked.NextObject(), kept[1]);
    EXPECT_EQ(walked.NextObject(), nullptr);
    EXPECT_EQ(dataset.GetObjectList(1)->GetObjectCount(), 0);
}

TEST(DatasetTest, WithoutInsertsTheViewIsTheObjectListAndNothingIsDerived)
{
    DexDataset dataset;
    dataset.AddObject(Point(0, 0));
    dataset.AddObject(Line(3, {}));
    dataset.PrepareObjectView(false);
    ASSERT_EQ(dataset.GetObjectCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dataset.GetObject(i), dataset.GetOwnObject(i));
        EXPECT_FALSE(dataset.GetObject(i)->IsGenerated());
    }
    EXPECT_EQ(dataset.GetObject(2), nullptr);
    EXPECT_EQ(dataset.GetObject(-1), nullptr);
}

TEST(DatasetTest, InsertsAreExpandedIntoGeneratedObjectsOnTheInsertsLayer)
{
    auto definition = boost::make_shared<DexBlockDefinition>();
    auto circle = std::make_unique<DexCircle>();
    circle->SetValue(0, 1.0);
    definition->AddObject(std::move(circle));
    definition->AddObject(Point(1, 0, u"inner"));

    DexLayer layer;
    struct Case {
        double sx, sy;
        int circleBecomes;
    };
    for (const Case c : {Case{1, 2, otPolyLine}, Case{2, 2, otCircle}, Case{1, 1, otCircle}}) {
        DexDataset dataset;
        dataset.AddObject(Point(-1, -1, u"outer"));
        std::unique_ptr<DexObject> insert = Insert(definition, 10, 0, c.sx, c.sy);
        insert->SetLayer(&layer, true);
        dataset.AddObject(insert);
        DexObject* ordinary = dataset.GetOwnObject(0);

        dataset.PrepareObjectView(false);
        ASSERT_EQ(dataset.GetObjectCount(), 3) << c.sx << c.sy;
        EXPECT_EQ(dataset.GetObject(0), ordinary);
        const DexObject* made = dataset.GetObject(1);
        EXPECT_EQ(made->GetObjectType(), c.circleBecomes) << c.sx << c.sy;
        EXPECT_TRUE(made->IsGenerated());
        EXPECT_EQ(made->GetLayer(), &layer);
        EXPECT_TRUE(made->IsLayerByCode());
        const auto* point = dynamic_cast<const DexDesignPoint*>(dataset.GetObject(2));
        ASSERT_TRUE(point);
        EXPECT_DOUBLE_EQ(point->GetStation().X, 10 + c.sx);
        EXPECT_DOUBLE_EQ(point->GetStation().Y, 0);
        EXPECT_EQ(dataset.FindObject(u"inner"), point);
        EXPECT_EQ(dataset.FindObject(u"inner", otCircle), nullptr);

        // The definition itself never moves.
        EXPECT_EQ(static_cast<DexDesignPoint&>(*definition->GetObject(1)).GetStation().X, 1);

        // A second preparation reuses the expansion; clearing frees only
        // what was generated.
        dataset.PrepareObjectView(false);
        EXPECT_EQ(dataset.GetObject(2), point);
        dataset.ClearDerivedObjects();
        EXPECT_EQ(dataset.GetObjectCount(), 2);
        EXPECT_EQ(dataset.GetObject(0), ordinary);
        EXPECT_EQ(dataset.GetObject(0)->GetName(), CJovStringW(u"outer"));
    }
}

TEST(DatasetTest, NestedInsertsArePlacedByTheOuterInsertFromACopy)
{
    auto inner = boost::make_shared<DexBlockDefinition>();
    inner->AddObject(Point(1, 0));
    auto outer = boost::make_shared<DexBlockDefinition>();
    outer->AddObject(Insert(inner, 0, 5));

    DexDataset dataset;
    dataset.AddObject(Insert(outer, 100, 0, 2, 2));
    dataset.PrepareObjectView(false);
    ASSERT_EQ(dataset.GetObjectCount(), 1);
    const auto& point = static_cast<const DexDesignPoint&>(*dataset.GetObject(0));
    // The nested insert moves to (100, 10) and takes the outer scale 2.
    EXPECT_DOUBLE_EQ(point.GetStation().X, 102);
    EXPECT_DOUBLE_EQ(point.GetStation().Y, 10);

    const auto& nested = static_cast<const DexBlockInsert&>(*outer->GetObject(0));
    EXPECT_EQ(nested.GetStation().Y, 5);
    EXPECT_EQ(nested.GetScale(0), 1);
}

TEST(DatasetTest, ABlockInsertingItselfIsReportedAndStops)
{
    auto looping = boost::make_shared<DexBlockDefinition>();
    looping->AddObject(Point(0, 0));
    looping->AddObject(Insert(looping, 1, 0));
    DexDataset dataset;
    dataset.AddObject(Insert(looping, 0, 0));
    const int before = CountLogLines("IEDataset");
    dataset.PrepareObjectView(false);
    // The point once; the insert of the block inside itself is skipped.
    EXPECT_EQ(dataset.GetObjectCount(), 1);
    if (before >= 0)
        EXPECT_EQ(CountLogLines("IEDataset"), before + 1);
    // Break the cycle so the definition can go.
    auto& self = static_cast<DexBlockInsert&>(*looping->GetObject(1));
    self.SetBlockDefinition(nullptr);
}

TEST(DatasetTest, NestingDeeperThanAHundredBlocksStopsThere)
{
    // Block k holds a point and an insert of block k+1; the last holds only
    // its point.
    constexpr int blocks = 105;
    std::vector<boost::shared_ptr<DexBlockDefinition>> chain(blocks);
    for (auto& definition : chain)
        definition = boost::make_shared<DexBlockDefinition>();
    for (int k = 0; k < blocks; ++k) {
        chain[k]->AddObject(Point(k, 0));
        if (k + 1 < blocks)
            chain[k]->AddObject(Insert(chain[k + 1], 0, 0));
    }
    DexDataset dataset;
    dataset.AddObject(Insert(chain[0], 0, 0));
    dataset.PrepareObjectView(false);
    EXPECT_EQ(dataset.GetObjectCount(), 100);
}

TEST(DatasetTest, KeepingBlocksAfterAnExpansionShowsTheObjectsAsTheyAre)
{
    auto definition = boost::make_shared<DexBlockDefinition>();
    definition->AddObject(Point(0, 0));
    DexDataset dataset;
    dataset.AddObject(Insert(definition, 1, 1));
    dataset.PrepareObjectView(false);
    EXPECT_EQ(dataset.GetObject(0)->GetObjectType(), otDesignPoint);
    dataset.PrepareObjectView(true);
    ASSERT_EQ(dataset.GetObjectCount(), 1);
    EXPECT_EQ(dataset.GetObject(0)->GetObjectType(), otBlockInsert);
    dataset.PrepareObjectView(false);
    EXPECT_EQ(dataset.GetObject(0)->GetObjectType(), otDesignPoint);

    // An object added after an expansion is in the next view too.
    dataset.AddObject(Point(7, 7, u"late"));
    EXPECT_EQ(dataset.GetObjectCount(), 2);
    dataset.PrepareObjectView(false);
    ASSERT_EQ(dataset.GetObjectCount(), 2);
    EXPECT_NE(dataset.FindObject(u"late"), nullptr);
    EXPECT_EQ(dataset.GetObject(0)->GetObjectType(), otDesignPoint);
}

TEST(DatasetTest, ACopyTakesTheNameAndCoordinateSystem)
{
    DexDataset source(u"Site");
    cs_utils::DexCoordinateSystemInfo system;
    system.SetName(u"Grid 1");
    system.SetTypeCS(cs_utils::DexCoordinateSystemInfo::csGrid);
    source.SetCoordinateSystem(system);
    source.AddObject(Point(0, 0));
    DexDataset copy;
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"Site"));
    EXPECT_EQ(copy.GetCoordinateSystem().GetTypeCS(), cs_utils::DexCoordinateSystemInfo::csGrid);
    EXPECT_EQ(copy.GetObjectCount(), 0);
}

TEST(DatasetTest, ByBlockDrawingTakesTheInsertsColourAndLineStyle)
{
    DexDataset dataset;
    DexPolyLine copy(false);
    auto own = std::make_unique<DexDrawLineProperties>();
    own->SetColorByBlock();
    own->SetDashStyleByBlock();
    own->SetWidth(3);
    copy.SetDrawProperties(std::move(own));
    DexBlockInsert insert;
    dataset.CopyDrawProperties(copy, insert);
    EXPECT_TRUE(copy.GetDrawProperties()->IsColorByBlock()) << "nothing to take without the insert's drawing";

    auto block = std::make_unique<DexDrawLineProperties>();
    block->SetColor(0x0000FF);
    block->SetDashStyle(2);
    block->SetWidth(7);
    insert.SetDrawProperties(std::move(block));
    dataset.CopyDrawProperties(copy, insert);
    const auto& result = static_cast<const DexDrawLineProperties&>(*copy.GetDrawProperties());
    DexColor color = 0;
    ASSERT_TRUE(result.GetColor(color));
    EXPECT_EQ(color, 0x0000FFu);
    DexDashStyle dash = 0;
    ASSERT_TRUE(result.GetDashStyle(dash));
    EXPECT_EQ(dash, 2);
    std::uint8_t width = 0;
    ASSERT_TRUE(result.GetWidth(width));
    EXPECT_EQ(width, 3) << "an explicit width stays";
}

TEST(DatasetTest, AlignmentsAreCountedByStateAndStartWhereTheirHorizontalAlignmentDoes)
{
    DexDataset dataset;
    DexHorizontalAlignment horizontal;
    horizontal.SetStartStation(250);
    for (int state : {0, 1, 1, 2}) {
        auto alignment = std::make_unique<DexAlignment>();
        alignment->SetState(state);
        alignment->SetName(state == 0 ? u"gone" : u"kept");
        alignment->SetHorizontalAlignment(&horizontal);
        dataset.AddAlignment(std::move(alignment));
    }
    dataset.GetAlignment(1)->SetStartStation(10);
    struct Case {
        int state, count;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 4}, Case{3, 0}})
        EXPECT_EQ(dataset.CountAlignments(c.state), c.count) << c.state;
    EXPECT_EQ(dataset.FindAlignmentByName(u"kept"), dataset.GetAlignment(1));
    EXPECT_EQ(dataset.FindAlignmentByName(u"Kept"), nullptr);

    dataset.UpdateAlignmentStartStations();
    EXPECT_EQ(dataset.GetAlignment(0)->GetStartStation(), 250);
    EXPECT_EQ(dataset.GetAlignment(1)->GetStartStation(), 10);
    EXPECT_EQ(dataset.GetAlignment(4), nullptr);
}

TEST(DatasetTest, RecordListsRefuseNullAndDuplicatesAndAnswerEmptyOutside)
{
    DexDataset dataset;
    auto first = std::make_unique<DexObjectList>();
    first->SetName(u"L");
    auto second = std::make_unique<DexObjectList>();
    second->SetName(u"L");
    EXPECT_TRUE(dataset.AddObjectList(first));
    EXPECT_FALSE(dataset.AddObjectList(second));
    EXPECT_TRUE(second);
    EXPECT_EQ(dataset.GetObjectListCount(), 1);

    EXPECT_FALSE(dataset.AddPlane(nullptr));
    EXPECT_FALSE(dataset.AddImage(nullptr));
    EXPECT_FALSE(dataset.AddImage(boost::make_shared<DexBackgroundImage>()));
    EXPECT_EQ(dataset.GetImageCount(), 0);

    auto region = std::make_unique<DexRegion>();
    region->SetName(u"pit");
    dataset.AddRegion(std::move(region));
    EXPECT_EQ(dataset.FindRegionByName(u"pit"), dataset.GetRegion(0));
    const int before = CountLogLines("IEDataset");
    EXPECT_EQ(dataset.GetRegion(-1), nullptr);
    EXPECT_EQ(dataset.GetRegion(1), nullptr);
    EXPECT_FALSE(dataset.GetPlane(0));
    EXPECT_FALSE(dataset.GetImage(0));
    EXPECT_FALSE(dataset.GetStakeReport(0));
    EXPECT_EQ(dataset.GetFieldReport(0), nullptr);
    if (before >= 0)
        EXPECT_EQ(CountLogLines("IEDataset"), before + 6);
    EXPECT_EQ(dataset.GetSurface(0), nullptr);
    EXPECT_EQ(dataset.GetObjectList(3), nullptr);
}

} // namespace
