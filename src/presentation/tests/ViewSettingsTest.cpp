/*
 * Checks how a view keeps its drawing order and its active location, filter and highlight. The
 * order is a list from back to front in which a null entry stands for the view's own content;
 * commands move entries in it, and new images and map layers find their place by kind. A location
 * or filter that is unset or deleted falls back to the root location or the default filter, and
 * undo brings deleted ones back. Changes run inside edits; calls expected to fail go through
 * ErrorOf, which returns the message so that the test can continue.
 */
#include "DrawingFixture.h"

#include "domain/Material.h"
#include "presentation/Image.h"
#include "presentation/Line.h"
#include "presentation/Rectangle.h"
#include "presentation/WmsMap.h"
#include "serialization/Exception.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

namespace hl::presentation::test {
namespace {

using Objects = ViewSettings::GraphicsObjects;

class ViewSettingsTest : public DrawingFixture {
protected:
    // To be called inside an edit, since it opens none; the new line lands at the front of the
    // view's order.
    Line* AddLine() { return serialization::Create<Line>(0.0, 0.0, 10.0, 5.0, *view); }

    int CountSignals(const std::function<void()>& action)
    {
        int count = 0;
        signals::Observer observer;
        // Connected before the edit, while the count is read after it, so a signal that is sent
        // when the edit closes is counted as well.
        view->GetProperty("graphicsObjects")->GetChangedSignal().Connect(observer, [&] { ++count; });
        Edit(action);
        return count;
    }
};

TEST_F(ViewSettingsTest, NewObjectHoldsTheNullEntryTheFirstLocationWithTasksAndTheDefaultFilter)
{
    EXPECT_EQ(view->graphicsObjects(), Objects {nullptr});
    // The road holds no task of its own, its first section does.
    ASSERT_EQ(project.rootLocation()->children().front(), sample.road);
    EXPECT_EQ(view->activeLocation(), sample.sectionA);
    EXPECT_EQ(view->activeFilter(), settings.defaultFilter());
    EXPECT_EQ(view->activeHighlight(), nullptr);
    EXPECT_EQ(view->id(), 0);
    EXPECT_TRUE(view->IsInvisible());
    EXPECT_EQ(view->GetClassVersion(), 2);
    document->CheckObjects();
}

TEST_F(ViewSettingsTest, NewObjectOpensOnTheFirstLocationWhenItHoldsTasksOrNoLocationDoes)
{
    ViewSettings* other = nullptr;
    Edit([&] {
        // Now the first location itself has a task, so the search ends there. Further down both
        // sample tasks lose their location, and the view falls back to the same first location,
        // not to the root.
        sample.cutTask->SetLocation(sample.road);
        other = serialization::Create<ViewSettings>(&settings);
    });
    EXPECT_EQ(other->activeLocation(), sample.road);
    Edit([&] {
        sample.cutTask->SetLocation(nullptr);
        sample.fillTask->SetLocation(nullptr);
        other = serialization::Create<ViewSettings>(&settings);
    });
    EXPECT_EQ(other->activeLocation(), sample.road);
}

TEST(ViewSettingsEmptyProjectTest, ActiveLocationIsTheRootLocationWithoutLocations)
{
    auto document = MakeEmptyWithSettings();
    ViewSettings* view = nullptr;
    document->Edit("View", [&] { view = serialization::Create<ViewSettings>(&GetSettings(*document)); });
    EXPECT_EQ(view->activeLocation(), document->GetProject().rootLocation());
    EXPECT_EQ(view->GetActiveLocationOrRoot(), document->GetProject().rootLocation());
}

TEST_F(ViewSettingsTest, NullReferencesFallBackToRootLocationAndDefaultFilter)
{
    // The view stood on sectionA before. Null yields the root location, not a new search for a
    // location with tasks, which happens at creation.
    Edit([&] {
        view->SetActiveLocation(nullptr);
        view->SetActiveFilter(nullptr);
    });
    EXPECT_EQ(view->activeLocation(), project.rootLocation());
    EXPECT_EQ(view->activeFilter(), settings.defaultFilter());
    // Null is a valid value here and is accepted with true, unlike for the default filter of the
    // settings root.
    Edit([&] { EXPECT_TRUE(view->GetProperty("activeLocation")->SetValue(std::any(static_cast<serialization::StateObject*>(nullptr)))); });
    EXPECT_EQ(view->activeLocation(), project.rootLocation());
}

TEST_F(ViewSettingsTest, OrderCommandsMoveOneEntry)
{
    Line* a = nullptr;
    Line* b = nullptr;
    Edit([&] {
        a = AddLine();
        b = AddLine();
    });
    ASSERT_EQ(view->graphicsObjects(), (Objects {nullptr, a, b}));

    struct Case {
        const char* name;
        std::function<void()> command;
        Objects expected;
    };
    // The rows run in order on the same view, so each starts from what the rows before it left.
    // Index 0 is the back. Moving 2 to 0 turns {null, a, b} into {b, null, a}, and 0 to 2 turns it
    // back: the target is the index the entry has afterwards.
    const std::vector<Case> cases {
        {"send b backward", [&] { view->SendBackward(b); }, {nullptr, b, a}},
        {"send b to back, below the view's content", [&] { view->SendToBack(b); }, {b, nullptr, a}},
        {"bring b forward", [&] { view->BringForward(b); }, {nullptr, b, a}},
        {"bring b to front", [&] { view->BringToFront(b); }, {nullptr, a, b}},
        {"send the null entry to back", [&] { view->SendToBack(nullptr); }, {nullptr, a, b}},
        {"move 2 to 0", [&] { view->MoveGraphicsObject(2, 0); }, {b, nullptr, a}},
        {"move 0 to 2", [&] { view->MoveGraphicsObject(0, 2); }, {nullptr, a, b}},
        {"move 1 to 1", [&] { view->MoveGraphicsObject(1, 1); }, {nullptr, a, b}},
    };
    for (const Case& c : cases) {
        Edit(c.command);
        EXPECT_EQ(view->graphicsObjects(), c.expected) << c.name;
        EXPECT_EQ(view->GetGraphicsObjectIndex(b), static_cast<int>(std::find(c.expected.begin(), c.expected.end(), b) - c.expected.begin())) << c.name;
    }
    document->CheckObjects();
}

TEST_F(ViewSettingsTest, CommandsAtTheEndsEmitNothingButStillNeedATransaction)
{
    Line* a = nullptr;
    Edit([&] { a = AddLine(); });
    // The order is {null, a}: a is already at the front and null at the back, so these four
    // commands have nothing to move and must stay silent.
    EXPECT_EQ(CountSignals([&] { view->BringToFront(a); }), 0);
    EXPECT_EQ(CountSignals([&] { view->BringForward(a); }), 0);
    EXPECT_EQ(CountSignals([&] { view->SendToBack(nullptr); }), 0);
    EXPECT_EQ(CountSignals([&] { view->SendBackward(nullptr); }), 0);
    EXPECT_EQ(CountSignals([&] { view->SendToBack(a); }), 1);
    EXPECT_EQ(ErrorOf([&] { view->BringToFront(a); }), "no active transaction during NotifyChange");
}

TEST_F(ViewSettingsTest, InvalidIndicesAndEntriesAreRefused)
{
    Line* a = nullptr;
    Edit([&] {
        a = AddLine();
        AddLine();
    });
    const Objects before = view->graphicsObjects();
    Try([&] {
        // The expected texts are the failed conditions themselves, so rewording a condition in the
        // view breaks this test. With three entries the valid indices are 0 to 2, which makes 3
        // and -1 the nearest wrong ones.
        EXPECT_EQ(ErrorOf([&] { view->MoveGraphicsObject(0, 3); }),
            "to >= 0 && to < boost::numeric_cast<int>(objects.size())");
        EXPECT_EQ(ErrorOf([&] { view->MoveGraphicsObject(-1, 0); }),
            "from >= 0 && from < boost::numeric_cast<int>(objects.size())");
        EXPECT_EQ(ErrorOf([&] { view->AddGraphicsObject(*a); }),
            "std::find(objects.begin(), objects.end(), &object) == objects.end()");
        EXPECT_EQ(ErrorOf([&] { view->RemoveGraphicsObject(*sample.rock); }),
            "std::find(objects.begin(), objects.end(), &object) != objects.end()");
        EXPECT_EQ(ErrorOf([&] { view->BringForward(sample.rock); }), "it != objects.end()");
        EXPECT_EQ(ErrorOf([&] { view->MoveUnder(*sample.rock, true, true); }), "currentIndex >= 0");
    });
    EXPECT_EQ(view->graphicsObjects(), before);
}

TEST_F(ViewSettingsTest, NewImagesAndMapLayersSlideUnderWhatMustCoverThem)
{
    WmsMap* map = nullptr;
    Image* image = nullptr;
    Line* line = nullptr;
    const std::uint8_t bytes[] = {1, 2, 3};
    Edit([&] {
        map = serialization::Create<WmsMap>(*view);
        image = serialization::Create<Image>(bytes, sizeof bytes, *view);
        view->AddGraphicsObject(*sample.road);
        line = AddLine();
    });
    // From back to front the kinds are the view's content, map layers, images, locations and
    // drawings. These were created in that order, so nothing had to slide yet.
    ASSERT_EQ(view->graphicsObjects(), (Objects {nullptr, map, image, sample.road, line}));

    Image* newImage = nullptr;
    // The new image passes the line and the road but stops above the older image, at index 3.
    Edit([&] { newImage = serialization::Create<Image>(bytes, sizeof bytes, *view); });
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, map, image, newImage, sample.road, line}));

    WmsMap* newMap = nullptr;
    // The new map also passes both images and stops above the older map, at index 2.
    Edit([&] { newMap = serialization::Create<WmsMap>(*view); });
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, map, newMap, image, newImage, sample.road, line}));

    // A location added to the map view's order lands under the drawings.
    Edit([&] {
        // Adding a location by hand puts it at the end, above the line; MoveUnder is a separate
        // step, which passes the line and stops above the road.
        view->AddGraphicsObject(*sample.sectionA);
        view->MoveUnder(*sample.sectionA, false, false);
    });
    EXPECT_EQ(view->graphicsObjects(),
        (Objects {nullptr, map, newMap, image, newImage, sample.road, sample.sectionA, line}));
    document->CheckObjects();
}

TEST_F(ViewSettingsTest, MoveUnderWithNothingToPassChangesNothing)
{
    WmsMap* first = nullptr;
    WmsMap* second = nullptr;
    Edit([&] {
        first = serialization::Create<WmsMap>(*view);
        second = serialization::Create<WmsMap>(*view);
    });
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, first, second}));
    // Map layers do not pass each other, and nothing lies above second, so there is no change to
    // signal.
    EXPECT_EQ(CountSignals([&] { view->MoveUnder(*second, true, true); }), 0);
}

TEST_F(ViewSettingsTest, MoveUnderFollowsTheEntriesLeftAfterDeletesAndReopening)
{
    Line* line = nullptr;
    Edit([&] { line = AddLine(); });
    document->Edit("Delete", [&] { line->Destroy(); });
    const std::uint8_t bytes[] = {1};
    Image* image = nullptr;
    Edit([&] {
        view->AddGraphicsObject(*sample.road);
        image = serialization::Create<Image>(bytes, 1, *view);
    });
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, image, sample.road}));

    auto reopened = OpenDocument(document->Save());
    auto* restored = Find(*reopened, *view);
    Image* second = nullptr;
    reopened->Edit("Image", [&] { second = serialization::Create<Image>(bytes, 1, *restored); });
    // After reopening, the place is again found from the kinds in the loaded order: the new image
    // goes above the first one at 1 and below the road, which moves from 2 to 3.
    EXPECT_EQ(restored->GetGraphicsObjectIndex(second), 2);
    EXPECT_EQ(restored->graphicsObjects().size(), 4u);
}

TEST_F(ViewSettingsTest, DestroyedReferencesFallBackAndUndoBringsThemBack)
{
    domain::Object* location = sample.sectionA;
    Filter* filter = nullptr;
    Filter* highlight = nullptr;
    Edit([&] {
        filter = MakeFilter();
        highlight = MakeFilter();
        view->SetActiveLocation(location);
        view->SetActiveFilter(filter);
        view->SetActiveHighlight(highlight);
        view->AddGraphicsObject(*sample.sectionB);
    });
    const auto ids = std::make_tuple(location->GetObjectId(), filter->GetObjectId(), highlight->GetObjectId(),
        sample.sectionB->GetObjectId());

    // All four go in one edit, so one Undo must restore the objects and what the view held of
    // them.
    document->Edit("Delete", [&] {
        sample.sectionA->Destroy();
        sample.sectionB->Destroy();
        filter->Destroy();
        highlight->Destroy();
    });
    EXPECT_EQ(view->activeLocation(), project.rootLocation());
    EXPECT_EQ(view->activeFilter(), settings.defaultFilter());
    EXPECT_EQ(view->activeHighlight(), nullptr);
    EXPECT_EQ(view->graphicsObjects(), Objects {nullptr});
    document->CheckObjects();

    document->Undo();
    auto& manager = document->GetManager();
    EXPECT_EQ(view->activeLocation()->GetObjectId(), std::get<0>(ids));
    EXPECT_EQ(view->activeFilter()->GetObjectId(), std::get<1>(ids));
    ASSERT_NE(view->activeHighlight(), nullptr);
    EXPECT_EQ(view->activeHighlight()->GetObjectId(), std::get<2>(ids));
    ASSERT_EQ(view->graphicsObjects().size(), 2u);
    EXPECT_EQ(view->graphicsObjects()[1], domain::test::FindObject<domain::Location>(manager, std::get<3>(ids)));
    document->CheckObjects();
}

TEST_F(ViewSettingsTest, StoredOrderWithoutNullEntryLoadsWithItFirst)
{
    Line* a = nullptr;
    Line* b = nullptr;
    Edit([&] {
        a = AddLine();
        b = AddLine();
        // Gives {b, null, a}, which differs from the order of creation. Without the null entry {b,
        // a} is left, and loading has to put null in front of it without swapping the two.
        view->SendToBack(b);
    });
    std::string xml = document->Save();
    // Take the null entry (the nil uuid) out of the stored order.
    xml = RemoveEntry(xml, view->GetObjectId(), "graphicsObjects", "00000000-0000-0000-0000-000000000000");
    // The container still says three entries; the reader drops what it lacks.
    auto reopened = OpenDocument(xml);
    auto* restored = Find(*reopened, *view);
    ASSERT_NE(restored, nullptr);
    auto* ra = Find(*reopened, *a);
    auto* rb = Find(*reopened, *b);
    EXPECT_EQ(restored->graphicsObjects(), (Objects {nullptr, rb, ra}));
    reopened->CheckObjects();
}

TEST_F(ViewSettingsTest, SaveAndOpenKeepTheOrderAndTheReferences)
{
    Line* a = nullptr;
    Edit([&] {
        a = AddLine();
        // Here the null entry is stored behind a, so it must come back in second place and not be
        // moved to the first.
        view->SendToBack(a);
        view->SetActiveLocation(sample.sectionB);
    });
    auto reopened = OpenDocument(document->Save());
    auto* restored = Find(*reopened, *view);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->graphicsObjects(), (Objects {Find(*reopened, *a), nullptr}));
    EXPECT_EQ(restored->activeLocation()->GetObjectId(), sample.sectionB->GetObjectId());
    reopened->CheckObjects();
}

TEST_F(ViewSettingsTest, ClassVersionOneOfThePlainClassCannotBeLoaded)
{
    std::string xml = document->Save();
    xml = domain::test::EditObject(xml, view->GetObjectId(), [](const std::string& element) {
        std::string result = element;
        const auto at = result.find("version=\"2\"");
        EXPECT_NE(at, std::string::npos);
        // The 11 characters are the whole version attribute with its quotes, so the replacement
        // keeps the rest of the element.
        result.replace(at, 11, "version=\"1\"");
        return result;
    });
    EXPECT_THROW(OpenDocument(xml), serialization::Exception);
}

TEST_F(ViewSettingsTest, CloneKeepsTheReferencesButNotTheDrawings)
{
    ViewSettings* copy = nullptr;
    Edit([&] {
        // The line belongs to the original view. The clone starts with the null entry alone, while
        // location and filter are the same objects in both.
        AddLine();
        view->SetActiveLocation(sample.sectionB);
        copy = static_cast<ViewSettings*>(view->Clone());
    });
    EXPECT_EQ(copy->graphicsObjects(), Objects {nullptr});
    EXPECT_EQ(copy->activeLocation(), sample.sectionB);
    EXPECT_EQ(copy->activeFilter(), view->activeFilter());
    document->CheckObjects();
}

TEST_F(ViewSettingsTest, DisplayModeNamesItsValues)
{
    EXPECT_EQ(utils::GetEnumName(ViewSettings::DisplayMode::PLAN_AND_ACTUALS), "PLAN_AND_ACTUALS");
    // Pinned because the displayMode property takes plain numbers: a 1 set there has to mean
    // ACTUALS.
    EXPECT_EQ(static_cast<int>(ViewSettings::DisplayMode::ACTUALS), 1);
}

} // namespace
} // namespace hl::presentation::test
