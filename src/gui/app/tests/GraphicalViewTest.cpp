/*
 * Exercises a view that draws project objects into a Qt graphics scene: the parts it is built
 * from, the two maps between items and objects, hiding, stored view state, input handlers and axis
 * coordinates. Tests create their own views on the fixture's shared manager and change the sample
 * project inside m_document.Edit. Scene contents, maps and the tool row are read after a call to
 * Update, which builds them anew. Items found before an Update must therefore not be used after
 * it, and a handler may be replaced by it too.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/InputHandler.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ValueAxis.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Image.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QSplitter>

#include <algorithm>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;
using hl::presentation::Polygon;

class GraphicalViewTest : public ::testing::Test {
protected:
    // Runs after the test body, so views local to a test are already gone, while the manager, the
    // makers and the document are still alive.
    void TearDown() override { test::RemoveTestContexts(); }

    // The cast is unchecked, so the view must have been made for settings that are a ViewSettings,
    // and they must exist.
    hl::presentation::ViewSettings& SettingsOf(test::SampleGraphicalView& view)
    {
        return *static_cast<hl::presentation::ViewSettings*>(view.GetViewSettings());
    }

    // Declaration order fixes the lifetimes: the document is built first and destroyed last, so
    // neither the makers nor the manager outlives it.
    test::SampleViewDocument m_document;
    test::SampleItemMakers m_makers;
    hl::gui::DocumentViewManager m_manager;
};

TEST_F(GraphicalViewTest, AViewNeedsASceneOrAGrid)
{
    // Each case pairs a feature mask with the exact text of the exception. An empty mask and a
    // legend on its own are refused by different checks, hence the two texts.
    const struct {
        int features;
        const char* failure;
    } cases[] = {{0, "features"}, {GraphicalView::LegendFeature, "false"}};
    for (const auto& entry : cases) {
        try {
            // A successful construction falls through to ADD_FAILURE. Only std::runtime_error is
            // caught, so an exception of another type fails the test as well.
            test::SampleGraphicalView view(m_manager, hl::presentation::MapViewSettings::ClassId(), entry.features);
            ADD_FAILURE() << "features " << entry.features << " were accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), entry.failure);
        }
        // When a constructor throws, the destructor of that same class is not run, so the entry in
        // the manager has to be undone by the parts already built. Checking inside the loop also
        // shows that the second case starts from an empty manager.
        EXPECT_TRUE(m_manager.GetViews().empty()) << "the failed view left the manager";
    }
    test::SampleGraphicalView all(m_manager, hl::presentation::MapViewSettings::ClassId(),
        GraphicalView::SceneFeature | GraphicalView::GridFeature | GraphicalView::LegendFeature);
    EXPECT_NE(all.GetSplitter(), nullptr);
    EXPECT_NE(all.GetLegend(), nullptr);
    // Index 0 is the splitter's first pane, so the grid comes before whatever else the splitter
    // holds.
    EXPECT_EQ(all.GetSplitter()->widget(0), reinterpret_cast<QWidget*>(all.GetGrid()));
}

TEST_F(GraphicalViewTest, TheToolRowShowsAllLocationsAtTheRootAndItsNoneEntrySetsTheRoot)
{
    test::SampleGraphicalView view(
        m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature);
    view.Update();
    hl::gui::ObjectComboBox& box = *view.GetLocationBox();
    EXPECT_EQ(box.currentText(), "(All locations)");
    EXPECT_TRUE(box.isEnabled());

    hl::domain::Location* road = m_document.GetSample().road;
    // Setting the location does not promise a new text in the box by itself; the box is compared
    // after the Update that follows.
    view.SetActiveLocation(road);
    view.Update();
    EXPECT_EQ(box.GetCurrentObject(), road);
    EXPECT_EQ(box.currentText(), QString::fromStdString(road->GetName()));

    box.setCurrentIndex(0);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // sent by hand. Without it the view would not hear of the choice.
    Q_EMIT box.activated(0);
    // Read before the next Update: the active location changes with the signal, the box text is
    // checked once the view is rebuilt. The root is recognised by being invisible, not by its
    // name.
    EXPECT_TRUE(view.GetActiveLocation()->IsInvisible()) << "the root location again";
    view.Update();
    EXPECT_EQ(box.currentText(), "(All locations)");
}

TEST_F(GraphicalViewTest, ItemsFollowTheDrawingOrder)
{
    test::SampleGraphicalView view(
        m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature);
    // The image drawing is created from encoded bytes, so a 4 by 4 picture is written as PNG into
    // memory. The inner scope ends the buffer's use of the array before its bytes are read.
    QByteArray png;
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    hl::presentation::Image* image = nullptr;
    Polygon* polygon = nullptr;
    // The polygon is created first, yet the image has to get the lower index below. The stacking
    // checked later thus follows the settings' list and not the order of creation.
    m_document.Edit("Drawings", [&] {
        polygon = hl::serialization::Create<Polygon>(
            Polygon::Points {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}, SettingsOf(view));
        image = hl::serialization::Create<hl::presentation::Image>(
            reinterpret_cast<const std::uint8_t*>(png.constData()), static_cast<std::size_t>(png.size()),
            SettingsOf(view));
    });
    ASSERT_LT(SettingsOf(view).GetGraphicsObjectIndex(image), SettingsOf(view).GetGraphicsObjectIndex(polygon));
    view.Update();
    // The point lies in the middle of the unit square, where both drawings overlap. Descending
    // order puts the topmost item first, so stack[0] is what a user would see. Exactly two hits
    // mean that nothing else in the scene covers this point.
    const QList<QGraphicsItem*> stack =
        view.GetScene().items(QPointF(0.5, 0.5), Qt::IntersectsItemShape, Qt::DescendingOrder);
    ASSERT_EQ(stack.size(), 2);
    EXPECT_EQ(view.FindObject(stack[0]), polygon) << "drawn later, so above";
    EXPECT_EQ(view.FindObject(stack[1]), image);
    EXPECT_EQ(view.FindItem(polygon), stack[0]);
    // One Update fills the view's own contents once, however many drawings share the order with
    // them.
    EXPECT_EQ(view.sceneUpdates, 1) << "the view's own contents have one place in the order";
}

// The maps between items and objects keep the order items were added in,
// whatever the items' addresses: the first item of an object is the one a
// view added first (a task's own item before its label).
TEST_F(GraphicalViewTest, TheItemsOfAnObjectKeepTheOrderTheyWereAddedIn)
{
    hl::domain::Location* road = m_document.GetSample().road;
    hl::domain::Location* section = m_document.GetSample().sectionA;
    // Both address orders are tried, because a container sorted by pointer would give the right
    // sequence by chance in one of them.
    for (const bool higherFirst : {false, true}) {
        // Declared before the view and overwritten by each run of the filler, so the checks
        // compare with items of the present build and not with deleted ones.
        std::vector<QGraphicsItem*> added;
        test::SampleGraphicalView view(m_manager, hl::presentation::MapViewSettings::ClassId(),
            GraphicalView::SceneFeature, [&](test::SampleGraphicalView& filled, QGraphicsScene& scene) {
                QGraphicsItem* a = scene.addRect(QRectF(0.0, 0.0, 0.1, 0.1));
                QGraphicsItem* b = scene.addRect(QRectF(0.2, 0.0, 0.1, 0.1));
                // Makes a the lower address when higherFirst is false and the higher one when it
                // is true. For example, with a below b and higherFirst true, the comparison is
                // true == true and the two are swapped.
                if ((a < b) == higherFirst) {
                    std::swap(a, b);
                }
                added = {a, b};
                // Three distinct pairs and one repeat. The repeat comes after b, so it would show
                // both a second entry and a move of a to the end. Expected are a, b for the road
                // and road, section for a.
                filled.AddItem(a, road);
                filled.AddItem(b, road);
                filled.AddItem(a, road);
                filled.AddItem(a, section);
            });
        // The second round shows that a rebuild neither keeps old pairs nor changes the order.
        for (int build = 1; build <= 2; ++build) {
            SCOPED_TRACE(testing::Message() << "higher address first " << higherFirst << ", build " << build);
            view.Update();
            ASSERT_EQ(added.size(), 2U);
            EXPECT_EQ(view.FindItem(road), added[0]);
            EXPECT_EQ(view.FindItem(section), added[0]);
            EXPECT_EQ(view.FindObject(added[0]), road) << "the first object added for it";
            EXPECT_EQ(view.FindObject(added[1]), road);
            const auto items = view.GetObjectItems().find(road);
            // An assertion rather than an expectation, as the iterator is dereferenced next.
            ASSERT_NE(items, view.GetObjectItems().end());
            // The view's grey square of the road comes after the filler's.
            const std::vector<QGraphicsItem*> roadItems(items->second.begin(), items->second.end());
            // At least two, not exactly two, since the view adds an item of its own for the road.
            ASSERT_GE(roadItems.size(), 2U);
            EXPECT_EQ(roadItems[0], added[0]);
            EXPECT_EQ(roadItems[1], added[1]);
            EXPECT_EQ(std::count(roadItems.begin(), roadItems.end(), added[0]), 1) << "a pair added twice is there once";
            const auto objects = view.GetItemObjects().find(added[0]);
            ASSERT_NE(objects, view.GetItemObjects().end());
            EXPECT_THAT(std::vector<hl::domain::Object*>(objects->second.begin(), objects->second.end()),
                testing::ElementsAre(road, section));
            // A rebuild starts from empty maps: nothing of the last build
            // is left, and both maps hold the same pairs.
            std::size_t pairs = 0;
            // Pairs are added up over one map and taken off over the other. The filler's share is
            // 2 for a and 1 for b, then 2 for the road and 1 for the section, which leaves 0. An
            // unsigned wrap on the way would still end above or at 0 only by the true difference.
            for (const auto& [item, itemObjects] : view.GetItemObjects()) {
                EXPECT_TRUE(view.GetScene().items().contains(item));
                pairs += itemObjects.size();
            }
            for (const auto& [object, objectItems] : view.GetObjectItems()) {
                pairs -= objectItems.size();
            }
            EXPECT_EQ(pairs, 0U);
            // With every key found in the scene above, equal sizes mean that no scene item is
            // without an object.
            EXPECT_EQ(view.GetItemObjects().size(), static_cast<std::size_t>(view.GetScene().items().size()));
        }
    }
}

TEST_F(GraphicalViewTest, HiddenObjectsGetNoItems)
{
    test::SampleGraphicalView mapView(
        m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature);
    test::SampleGraphicalView ganttView(
        m_manager, hl::presentation::GanttViewSettings::ClassId(), GraphicalView::SceneFeature);
    hl::domain::Location* road = m_document.GetSample().road;
    hl::domain::Location* section = m_document.GetSample().sectionA;
    // Three reasons are told apart: a drawing hidden by its own flag, one linked to an object
    // hidden in the view, and one linked to a shown object as the control.
    Polygon* hidden = nullptr;
    Polygon* linkedToHidden = nullptr;
    Polygon* linkedToShown = nullptr;
    m_document.Edit("Drawings", [&] {
        const Polygon::Points square {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}};
        hidden = hl::serialization::Create<Polygon>(square, SettingsOf(mapView));
        hidden->SetVisible(false);
        linkedToHidden = hl::serialization::Create<Polygon>(square, SettingsOf(mapView));
        linkedToHidden->SetLink(road);
        linkedToShown = hl::serialization::Create<Polygon>(square, SettingsOf(mapView));
        linkedToShown->SetLink(section);
        for (test::SampleGraphicalView* view : {&mapView, &ganttView}) {
            // A negative index means that the object is not in that view's drawing order. Both
            // views must list the road, or a missing item would prove nothing about hiding; the
            // test avoids adding it twice.
            if (SettingsOf(*view).GetGraphicsObjectIndex(road) < 0) {
                SettingsOf(*view).AddGraphicsObject(*road);
            }
        }
        // Hides the road through the map's settings alone, unlike SetVisible above, which sets the
        // drawing's own flag. That is why the Gantt view goes on showing it.
        hl::gui::SetObjectVisible(mapView, *road, false);
    });
    mapView.Update();
    ganttView.Update();
    EXPECT_EQ(mapView.FindItem(hidden), nullptr);
    EXPECT_EQ(mapView.FindItem(linkedToHidden), nullptr);
    EXPECT_NE(mapView.FindItem(linkedToShown), nullptr);
    EXPECT_EQ(mapView.FindItem(road), nullptr) << "hidden in this view";
    EXPECT_NE(ganttView.FindItem(road), nullptr) << "still shown in the other view";
    EXPECT_EQ(mapView.GetDisplayedObjects().count(linkedToShown), 1U);
}

TEST_F(GraphicalViewTest, TheViewStateIsKeptPerUser)
{
    // The key is put together by hand, so the test pins the stored layout: a group per project,
    // named by its lower-case object id, and the view's own key below it.
    const QString projectKey = QStringLiteral("Properties/%1/").arg(
        hl::gui::ToString(m_document.GetProject().GetObjectId()).toLower());
    {
        test::SampleGraphicalView view(m_manager, hl::presentation::MapViewSettings::ClassId(),
            GraphicalView::SceneFeature | GraphicalView::GridFeature);
        // Values left by an earlier run would be restored in place of the default width, so they
        // are removed before RestoreViewState.
        QSettings().remove(projectKey + view.MakeSettingsKey(QStringLiteral("gridWidth")));
        QSettings().remove(projectKey + view.MakeSettingsKey(QStringLiteral("viewRect")));
        view.resize(1200, 600);
        view.Update();
        view.RestoreViewState();
        // The splitter gets its real sizes only when the view is shown and the pending layout
        // events are handled. value(0) gives 0 for an empty list, which would fail the check
        // instead of crashing.
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(view.GetSplitter()->sizes().value(0), 300) << "the grid's default width";
    }
    // The first view is gone by now, so what is saved and read next belongs to this one.
    test::SampleGraphicalView view(
        m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature);
    view.resize(400, 300);
    view.Update();
    view.GetSceneWidget()->SetViewRect(QRectF(0.25, 0.5, 0.25, 0.125));
    view.SaveViewState();
    EXPECT_EQ(QSettings().value(projectKey + view.MakeSettingsKey(QStringLiteral("viewRect"))).toRectF(),
        QRectF(0.25, 0.5, 0.25, 0.125));
    // Moves the view away from the saved rectangle; otherwise a restore that did nothing would
    // pass.
    view.GetSceneWidget()->SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    view.RestoreViewState();
    EXPECT_EQ(view.GetSceneWidget()->GetViewRect(), QRectF(0.25, 0.5, 0.25, 0.125));
}

// Rebuilds the views from inside its own event handling, as a modal dialog
// opened from a handler does when it commits.
class RebuildingTestHandler : public hl::gui::InputHandler {
public:
    using InputHandler::InputHandler;

    bool LButtonDown(const Event& event) override
    {
        // The guarded pointer lives on the stack and turns null if the rebuild deletes this
        // handler, so it can be asked without touching the object.
        QPointer<RebuildingTestHandler> self(this);
        // Replaces the view's handler while this one is still on the call stack, the case under
        // test.
        GetView().Update();
        aliveAfterRebuild = !self.isNull();
        // Still usable: the handler goes on with its own state.
        presses += aliveAfterRebuild ? 1 : 0;
        return InputHandler::LButtonDown(event);
    }

    // Static, so the test can read the result without going through a handler whose lifetime is in
    // question. It starts false, so a press that never arrives fails too.
    inline static bool aliveAfterRebuild = false;
    int presses = 0;
};

TEST_F(GraphicalViewTest, ARebuildDeletesAHandlerThatIsStillHandlingAnEventLater)
{
    test::SampleGraphicalView view(
        m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature);
    view.resize(300, 300);
    view.Update();
    auto handler = std::make_unique<RebuildingTestHandler>(view);
    // Taken before the move, which leaves the unique pointer empty. The handler is set after the
    // first Update, because an Update would replace it.
    QPointer<hl::gui::InputHandler> watched(handler.get());
    view.SetInputHandler(std::move(handler));
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Delivered directly and synchronously, so the rebuild happens inside this call and the view
    // need not be shown.
    QApplication::sendEvent(view.GetSceneWidget(), &press);
    EXPECT_TRUE(RebuildingTestHandler::aliveAfterRebuild);
    EXPECT_NE(view.GetInputHandler(), watched.data()) << "the rebuild made a fresh handler";
    EXPECT_EQ(view.GetMode(), hl::gui::InputMode::Select);
    EXPECT_FALSE(watched.isNull());
    // No event loop runs in the test, so the posted deletions are delivered by hand; null stands
    // for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "deleted once the event loop was back";

    QPointer<hl::gui::InputHandler> idle(view.GetInputHandler());
    view.Update();
    EXPECT_TRUE(idle.isNull()) << "an idle handler goes at once";
}

TEST_F(GraphicalViewTest, CoordinatesComeFromTheAxes)
{
    test::SampleGraphicalView view(
        m_manager, hl::presentation::GanttViewSettings::ClassId(), GraphicalView::SceneFeature);
    // Without axes a coordinate is a plain number and passes through unchanged, and asking for a
    // date throws.
    EXPECT_EQ(view.GetAxisCoordinateType(Qt::Horizontal), hl::gui::DocumentView::CoordinateType::NUMBER);
    EXPECT_EQ(view.ToCoordinate(Qt::Horizontal, 2.5), 2.5);
    EXPECT_THROW(view.GetDateAtCoordinate(0.5), std::runtime_error);
    view.SetHorizontalAxis(new hl::gui::CalendarAxis(&view));
    // The range 0 to 200 maps to 0 to 1: 50 / 200 gives 0.25, and 0.5 * 200 gives 100 on the way
    // back.
    auto* values = new hl::gui::ValueAxis(&view);
    values->SetRange(0.0, 200.0);
    view.SetVerticalAxis(values);
    EXPECT_EQ(view.GetAxisCoordinateType(Qt::Horizontal), hl::gui::DocumentView::CoordinateType::DATE);
    EXPECT_EQ(view.GetAxisCoordinateType(Qt::Vertical), hl::gui::DocumentView::CoordinateType::NUMBER);
    EXPECT_EQ(view.ToCoordinate(Qt::Vertical, 50.0), 0.25);
    EXPECT_EQ(view.FromCoordinate(Qt::Vertical, 0.5).toDouble(), 100.0);
    // The calendar axis has been given no range here, so this pins its zero point. The time is
    // stated in UTC to keep the test machine's time zone out of it.
    EXPECT_EQ(view.ToCoordinate(Qt::Horizontal, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)), 0.0);
}

} // namespace
