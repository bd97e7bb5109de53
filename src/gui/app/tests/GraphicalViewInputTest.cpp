/*
 * Drives a graphical view on a tiny map with simulated mouse and key events and checks what
 * becomes of the selection, the input mode and the visible rectangle. The fixture builds a
 * document and a shown view and turns scene points into pixels for the events it sends. The view's
 * current input handler acts on them, and the tests read the result back through the view. Two
 * small handlers written here probe the contract between view and handler. The last tests cover
 * find, replace and the highlight outline.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/graphics/InputHandler.h"
#include "gui/graphics/PanInputHandler.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/SelectInputHandler.h"
#include "gui/graphics/SplitInputHandler.h"
#include "gui/graphics/ZoomInputHandler.h"

#include "domain/Location.h"
#include "domain/Task.h"
#include "gui/framework/Accessors.h"
#include "presentation/Filter.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/ViewSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;
using hl::gui::InputMode;
using hl::gui::SelectFlag;
using hl::gui::SelectFlags;

// A plan object's square: selectable through the view, not draggable.
class InputTestSquare : public QGraphicsRectItem {
public:
    using QGraphicsRectItem::QGraphicsRectItem;

protected:
    // Qt's default press handling would select a selectable item by itself. Ignoring the press
    // leaves the selection to the view and its input handler, which is what the tests measure.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->ignore(); }
};

// A map view showing the cut task and the fill task as selectable squares
// and the road as a square that cannot be selected; split may be offered.
class InputTestView : public test::SampleGraphicalView {
public:
    // The callback refers to the sample instead of copying it, so the sample must outlive the
    // callback's use. In the fixture m_document is declared before m_view and is therefore
    // destroyed after it.
    InputTestView(hl::gui::DocumentViewManager& manager, const hl::domain::test::SampleProject& sample, int features)
        : SampleGraphicalView(manager, hl::presentation::MapViewSettings::ClassId(), features,
              [&sample](SampleGraphicalView& view, QGraphicsScene& scene) {
                  const auto add = [&](hl::domain::Object* object, const QRectF& rect, bool selectable) {
                      // The scene takes ownership of the item in addItem, so nothing here deletes
                      // it.
                      auto* item = new InputTestSquare(rect);
                      // A pen of width 0 is cosmetic: one pixel wide at any zoom. A width of 1
                      // would be as wide as the whole visible scene, which runs from 0 to 1.
                      item->setPen(QPen(Qt::black, 0));
                      item->setBrush(Qt::darkGreen);
                      scene.addItem(item);
                      item->setFlag(QGraphicsItem::ItemIsSelectable, selectable);
                      view.AddItem(item, object);
                  };
                  // The cut task covers x and y from 0.1 to 0.3, the fill task x from 0.6 to 0.8
                  // beside it, and the road lies below at y from 0.6 to 0.8. The points in the
                  // tests depend on these places: (0.2, 0.2) hits the cut task, (0.7, 0.2) the
                  // fill task, (0.2, 0.7) the road and (0.5, 0.5) nothing.
                  add(sample.cutTask, QRectF(0.1, 0.1, 0.2, 0.2), true);
                  add(sample.fillTask, QRectF(0.6, 0.1, 0.2, 0.2), true);
                  add(sample.road, QRectF(0.1, 0.6, 0.2, 0.2), false);
              })
    {
    }

    // Split needs both the switch and a scene widget; the other modes are left to the base class.
    bool IsModeAvailable(InputMode mode) const override
    {
        return mode == InputMode::Split ? splitAvailable && GetSceneWidget() : GraphicalView::IsModeAvailable(mode);
    }
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override
    {
        return QStringLiteral("%1 %2").arg(scenePoint.x()).arg(scenePoint.y());
    }

    // Read anew on each call of IsModeAvailable, so a test can flip it between two SetMode calls.
    bool splitAvailable = false;
};

class GraphicalViewInputTest : public ::testing::Test {
protected:
    // The order counts: the window must be on the screen before events are sent to it, and Update
    // comes before the view rectangle is set, so that each test starts with the unit square in
    // view. The wait uses EXPECT because ASSERT returns from the function, which a constructor
    // does not allow.
    GraphicalViewInputTest()
        : m_view(m_manager, m_document.GetSample(), GraphicalView::SceneFeature)
    {
        m_view.resize(500, 500);
        m_view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.Update();
        m_view.GetSceneWidget()->SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    }
    // Runs while the document, the manager and the view still exist, since the test framework
    // destroys the fixture only after TearDown.
    void TearDown() override { test::RemoveTestContexts(); }

    // Is null until the view has a native window, so it can be used only after show().
    QWindow* Window() { return m_view.window()->windowHandle(); }

    // The scene point in the coordinates of the view's window.
    QPoint At(const QPointF& scenePoint)
    {
        // The result holds for the current view rectangle only. After a zoom or a pan the same
        // scene point gives another pixel.
        hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
        return sceneWidget.mapTo(m_view.window(), sceneWidget.MapFromScene(scenePoint));
    }
    // Gives the scene widget's own coordinates, which SelectObjectAt, SelectObjects and events
    // sent directly to that widget expect; At() is for events sent to the window.
    QPoint WidgetAt(const QPointF& scenePoint) { return m_view.GetSceneWidget()->MapFromScene(scenePoint); }

    void Click(const QPointF& scenePoint, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Window(), button, modifiers, At(scenePoint));
        QTest::mouseRelease(Window(), button, modifiers, At(scenePoint));
    }

    // The window points are taken before the drag: a pan moves the scene.
    void Drag(const QPointF& from, const QPointF& to, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint start = At(from);
        const QPoint middle = At((from + to) / 2.0);
        const QPoint end = At(to);
        // The release is at the point of the last move, so it adds no distance of its own to the
        // drag.
        QTest::mousePress(Window(), button, {}, start);
        QTest::mouseMove(Window(), middle);
        QTest::mouseMove(Window(), end);
        QTest::mouseRelease(Window(), button, {}, end);
    }

    // Sends the key straight to the scene widget, so the tests do not depend on which widget has
    // the keyboard focus.
    void Key(int key) { QTest::keyClick(m_view.GetSceneWidget(), static_cast<Qt::Key>(key)); }

    // Compares by object, so the tests need not care in which order objects were selected.
    hl::gui::ObjectSet Selection() const { return m_view.GetSelection(); }
    hl::domain::Object* Cut() const { return m_document.GetSample().cutTask; }
    hl::domain::Object* Fill() const { return m_document.GetSample().fillTask; }
    QRectF ViewRect() const { return m_view.GetSceneWidget()->GetViewRect(); }

    // Members are initialized in the order of declaration, so the comma expression makes sure of
    // the application before the document, the manager and the view are built. Destruction runs
    // the other way and the view goes first. Keep this order when adding members.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    InputTestView m_view;
};

// Zooming divides and multiplies doubles by 1.3, so a restored rectangle may differ in the last
// digits. The tolerance grows with the wider rectangle but never falls below 1e-9: widths up to 1
// allow 1e-9, a width of 1000 allows 1e-6.
bool AreRectsClose(const QRectF& a, const QRectF& b)
{
    const double tolerance = 1e-9 * std::max(1.0, std::max(a.width(), b.width()));
    return std::abs(a.left() - b.left()) < tolerance && std::abs(a.top() - b.top()) < tolerance
        && std::abs(a.width() - b.width()) < tolerance && std::abs(a.height() - b.height()) < tolerance;
}

// The expectations apply to a start with both tasks selected and a click on the cut task.
struct SelectAtCase {
    const char* name;
    SelectFlags flags;
    bool cutStaysSelected;
    bool fillStaysSelected;
};

TEST_F(GraphicalViewInputTest, ClickingASelectedObjectFollowsTheFlags)
{
    const std::vector<SelectAtCase> cases = {
        {"Add and Toggle drop it", SelectFlags(SelectFlag::Add) | SelectFlag::Toggle, false, true},
        {"Add keeps it", SelectFlag::Add, true, true},
        {"no flag makes it the only one", SelectFlags(), true, false},
        {"KeepSelected changes nothing", SelectFlag::KeepSelected, true, true},
    };
    for (const SelectAtCase& selectCase : cases) {
        // Both tasks are selected again for each case, so no case depends on the one before. From
        // {cut, fill}, Add with Toggle leaves {fill}, while no flag leaves {cut}.
        m_view.Select({Cut(), Fill()});
        m_view.SelectObjectAt(WidgetAt({0.2, 0.2}), selectCase.flags);
        EXPECT_EQ(Selection().count(Cut()) != 0, selectCase.cutStaysSelected) << selectCase.name;
        EXPECT_EQ(Selection().count(Fill()) != 0, selectCase.fillStaysSelected) << selectCase.name;
    }
}

TEST_F(GraphicalViewInputTest, BandsAndClicksSelectOnlySelectableItems)
{
    // The band lies in the gap between the squares: the cut task ends at 0.3 and the fill task
    // starts at x 0.6.
    const QRect empty(WidgetAt({0.4, 0.4}), WidgetAt({0.5, 0.5}));
    m_view.Select({Cut()});
    m_view.SelectObjects(empty, SelectFlag::Add);
    EXPECT_EQ(Selection(), hl::gui::ObjectSet {Cut()}) << "a band touching nothing keeps the selection with Add";
    m_view.SelectObjects(empty, {});
    EXPECT_TRUE(Selection().empty()) << "and clears it without";

    // The selection is empty before this click, so an object found afterwards could only come from
    // the click.
    m_view.SelectObjectAt(WidgetAt({0.2, 0.7}), {});
    EXPECT_TRUE(Selection().empty()) << "the road's square cannot be selected";
    // The band takes in the road as well, yet only the two tasks are expected. normalized() keeps
    // width and height positive whichever way the corners map.
    m_view.SelectObjects(QRect(WidgetAt({0.0, 0.0}), WidgetAt({1.0, 1.0})).normalized(), {});
    EXPECT_EQ(Selection(), (hl::gui::ObjectSet {Cut(), Fill()}));
    EXPECT_TRUE(m_view.FindItem(Cut())->isSelected()) << "items show the selection";

    // A width of -5 makes the rectangle invalid; SelectObjects refuses it with an exception
    // instead of turning it round.
    EXPECT_THROW(m_view.SelectObjects(QRect(10, 10, -5, 5), {}), std::runtime_error);
}

// The expected set is a plain function pointer, so its lambdas cannot capture the fixture and get
// the two tasks as arguments.
struct ClickModifierCase {
    const char* name;
    QPointF point;
    Qt::KeyboardModifiers modifiers;
    hl::gui::ObjectSet (*expected)(hl::domain::Object* cut, hl::domain::Object* fill);
};

TEST_F(GraphicalViewInputTest, SelectModeClicksFollowTheModifiers)
{
    const std::vector<ClickModifierCase> cases = {
        {"plain click on empty space clears", {0.5, 0.5}, Qt::NoModifier,
            [](hl::domain::Object*, hl::domain::Object*) { return hl::gui::ObjectSet {}; }},
        {"Shift on empty space keeps", {0.5, 0.5}, Qt::ShiftModifier,
            [](hl::domain::Object* cut, hl::domain::Object*) { return hl::gui::ObjectSet {cut}; }},
        {"Ctrl toggles an object in", {0.7, 0.2}, Qt::ControlModifier,
            [](hl::domain::Object* cut, hl::domain::Object* fill) { return hl::gui::ObjectSet {cut, fill}; }},
        {"Ctrl toggles a selected object out", {0.2, 0.2}, Qt::ControlModifier,
            [](hl::domain::Object*, hl::domain::Object*) { return hl::gui::ObjectSet {}; }},
        {"a plain click selects the object alone", {0.7, 0.2}, Qt::NoModifier,
            [](hl::domain::Object*, hl::domain::Object* fill) { return hl::gui::ObjectSet {fill}; }},
    };
    for (const ClickModifierCase& clickCase : cases) {
        // Only the cut task is selected at the start of each case. So Ctrl on the fill task gives
        // {cut, fill}, and Ctrl on the cut task itself gives the empty set.
        m_view.Select({Cut()});
        Click(clickCase.point, clickCase.modifiers);
        EXPECT_EQ(Selection(), clickCase.expected(Cut(), Fill())) << clickCase.name;
        EXPECT_EQ(m_view.GetMode(), InputMode::Select);
    }
}

TEST_F(GraphicalViewInputTest, ABandDragSelectsWhatItTouches)
{
    // The press is on empty space, left of and above the squares. The band then grows to (0.9,
    // 0.4), which crosses both tasks but stops short of the road at y 0.6.
    QTest::mousePress(Window(), Qt::LeftButton, {}, At({0.05, 0.05}));
    QTest::mouseMove(Window(), At({0.5, 0.4}));
    QTest::mouseMove(Window(), At({0.9, 0.4}));
    // Puts the real cursor where the last move was sent, so that code asking for the cursor
    // position during the zooms finds the same corner of the band.
    QCursor::setPos(Window()->mapToGlobal(At({0.9, 0.4})));
    auto* handler = dynamic_cast<hl::gui::SelectInputHandler*>(m_view.GetInputHandler());
    ASSERT_TRUE(handler);
    ASSERT_TRUE(handler->GetRubberBand());
    // A zoom under a still mouse hands the handler a move without an event.
    m_view.ZoomOut();
    // Undoes the zoom before it, so the release point computed below is again in the starting
    // scale.
    m_view.ZoomIn();
    // The button is still down here: the selection follows the band during the drag and does not
    // wait for the release.
    EXPECT_EQ(Selection(), (hl::gui::ObjectSet {Cut(), Fill()}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At({0.9, 0.4}));
    EXPECT_FALSE(handler->GetRubberBand());
    EXPECT_EQ(Selection(), (hl::gui::ObjectSet {Cut(), Fill()}));
}

TEST_F(GraphicalViewInputTest, ReturnOpensTheDialogOfOneSelectedObjectOnly)
{
    std::vector<hl::domain::Object*> opened;
    // The lambda writes to the local vector, so the previous runner must be back before the test
    // ends. The checks in between use EXPECT, which does not leave the function, so the restoring
    // call at the end is reached even when one fails.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [&opened](hl::domain::Object& object, QWidget*) { opened.push_back(&object); });
    Key(Qt::Key_Return);
    EXPECT_TRUE(opened.empty()) << "nothing selected";
    // Two selected tasks lead to one dialog, not two. The test leaves open which of them it is
    // for.
    m_view.Select({Cut(), Fill()});
    Key(Qt::Key_Return);
    EXPECT_EQ(opened.size(), 1U);
    Key(Qt::Key_Escape);
    EXPECT_EQ(m_view.GetMode(), InputMode::Select) << "Escape is nothing to the select mode";
    EXPECT_EQ(Selection().size(), 2U);
    hl::gui::SetObjectDialogRunner(previous);
}

// Setting the mode that is already active must keep the handler and its state, while Escape must
// lead from each of the three modes back to Select.
TEST_F(GraphicalViewInputTest, ModesAreMadeOnceAndEndOnEscape)
{
    m_view.splitAvailable = true;
    for (const InputMode mode : {InputMode::Zoom, InputMode::Pan, InputMode::Split}) {
        m_view.SetMode(mode);
        // QPointer turns null when the handler is deleted. A plain pointer could match by chance
        // if a new handler were created at the same address.
        const QPointer<hl::gui::InputHandler> first(m_view.GetInputHandler());
        m_view.SetMode(mode);
        EXPECT_EQ(m_view.GetInputHandler(), first.data()) << static_cast<int>(mode);
        EXPECT_EQ(m_view.GetMode(), mode);
        Key(Qt::Key_Escape);
        EXPECT_EQ(m_view.GetMode(), InputMode::Select) << static_cast<int>(mode);
    }
    m_view.splitAvailable = false;
    // The last Escape left the view in Select. A mode that is not available is passed over without
    // an exception and the current mode stays; the value 4 on the next call makes SetMode throw.
    m_view.SetMode(InputMode::Split);
    EXPECT_EQ(m_view.GetMode(), InputMode::Select) << "split is not offered by the base view";
    EXPECT_THROW(m_view.SetMode(static_cast<InputMode>(4)), std::runtime_error);
    EXPECT_EQ(GraphicalView::GetActionForMode(InputMode::None), nullptr);
}

// With the grid feature alone, setting a mode is quietly ignored and the mode stays None, but
// giving the view a handler directly throws.
TEST_F(GraphicalViewInputTest, AViewWithoutSceneHasNoMode)
{
    test::SampleGraphicalView gridView(
        m_manager, hl::presentation::GanttViewSettings::ClassId(), GraphicalView::GridFeature);
    EXPECT_EQ(gridView.GetMode(), InputMode::None);
    for (const InputMode mode : {InputMode::Select, InputMode::Zoom, InputMode::Pan, InputMode::Split}) {
        EXPECT_FALSE(gridView.IsModeAvailable(mode));
        gridView.SetMode(mode);
        EXPECT_EQ(gridView.GetMode(), InputMode::None);
    }
    EXPECT_THROW(gridView.SetInputHandler(std::make_unique<hl::gui::InputHandler>(m_view)), std::runtime_error);
}

// Ends its mode on the first key.
class EndingTestHandler : public hl::gui::InputHandler {
public:
    using InputHandler::InputHandler;
    // The false return is the signal that the handler is finished. The view then goes back to
    // Select, whichever key was pressed.
    bool KeyDown(const Event& /*event*/) override { return false; }
};

TEST_F(GraphicalViewInputTest, AHandlerEntryThatFailsReturnsToSelect)
{
    m_view.SetInputHandler(std::make_unique<EndingTestHandler>(m_view));
    // None has a second meaning here: the view has a scene and a handler, but the handler belongs
    // to none of the listed modes.
    EXPECT_EQ(m_view.GetMode(), InputMode::None) << "an insert mode";
    Key(Qt::Key_A);
    EXPECT_EQ(m_view.GetMode(), InputMode::Select);
}

TEST_F(GraphicalViewInputTest, ZoomModeClicksZoomAboutThePointAndLinesDoNothing)
{
    m_view.SetMode(InputMode::Zoom);
    ASSERT_EQ(m_view.GetMode(), InputMode::Zoom);
    const QRectF start = ViewRect();

    // A click lands on a whole pixel, which is rarely exactly (0.25, 0.25). Mapping the pixel back
    // gives the point really clicked, as the tolerance of 1e-9 needs, and it has to be done before
    // the click changes the scale.
    const QPointF point = m_view.GetSceneWidget()->MapToScene(WidgetAt({0.25, 0.25}));
    Click({0.25, 0.25});
    // From a width of 1 the click leaves about 0.769. With the clicked x at 0.25 the left edge
    // moves to about 0.058, and (0.25 - 0.058) / 0.769 is again 0.25, which the last of these
    // checks compares.
    EXPECT_NEAR(ViewRect().width(), start.width() / 1.3, 1e-9);
    EXPECT_NEAR(ViewRect().height(), start.height() / 1.3, 1e-9);
    // The clicked point stays where it was on the screen.
    EXPECT_NEAR((point.x() - ViewRect().left()) / ViewRect().width(), (point.x() - start.left()) / start.width(), 1e-9);

    const QRectF zoomed = ViewRect();
    // The right button zooms out by the same factor, so the width returns to that of the start.
    Click({0.4, 0.4}, {}, Qt::RightButton);
    EXPECT_NEAR(ViewRect().width(), zoomed.width() * 1.3, 1e-9);

    const QRectF before = ViewRect();
    // Both ends have y 0.4, so the band is a line. It counts neither as a click, which would zoom
    // by 1.3, nor as a rectangle to zoom to.
    Drag({0.3, 0.4}, {0.6, 0.4});
    EXPECT_TRUE(AreRectsClose(ViewRect(), before)) << "a band without height changes nothing";

    QTest::mousePress(Window(), Qt::LeftButton, {}, At({0.2, 0.2}));
    QTest::mouseMove(Window(), At({0.6, 0.5}));
    auto* handler = dynamic_cast<hl::gui::ZoomInputHandler*>(m_view.GetInputHandler());
    ASSERT_TRUE(handler && handler->GetRubberBand());
    // Taken while the button is down, as the band is on the screen only during the drag.
    test::SaveScreenshot(m_view, QStringLiteral("zoom-band"));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At({0.6, 0.5}));
    EXPECT_LT(ViewRect().width(), before.width());
    EXPECT_EQ(m_view.GetMode(), InputMode::Zoom);
    // A cursor with one of Qt's standard shapes has a null pixmap, so this tells a custom image
    // from a standard shape.
    EXPECT_EQ(m_view.GetSceneWidget()->cursor().pixmap().isNull(), false) << "the magnifier";
}

TEST_F(GraphicalViewInputTest, ZoomInThenOutRestoresTheRectangle)
{
    const QRectF start = ViewRect();
    // Starting from 1, the width goes to about 0.769 and back to 1, with only rounding left over.
    m_view.ZoomIn();
    EXPECT_NEAR(ViewRect().width(), start.width() / 1.3, 1e-9);
    m_view.ZoomOut();
    EXPECT_TRUE(AreRectsClose(ViewRect(), start));
}

TEST_F(GraphicalViewInputTest, TheMiddleButtonPansInEveryModeAndKeepsIt)
{
    m_view.splitAvailable = true;
    // Zoomed in, so that there is room to pan within the scene.
    m_view.GetSceneWidget()->SetViewRect(QRectF(0.2, 0.2, 0.5, 0.5));
    for (const InputMode mode : {InputMode::Select, InputMode::Zoom, InputMode::Pan, InputMode::Split}) {
        m_view.SetMode(mode);
        const QPointer<hl::gui::InputHandler> active(m_view.GetInputHandler());
        const QRectF start = ViewRect();
        // The three pixels are fixed before the press, because the pan changes the mapping with
        // each move.
        const QPoint press = At({0.5, 0.5});
        const QPoint middle = At({0.45, 0.5});
        const QPoint end = At({0.4, 0.5});
        QTest::mousePress(Window(), Qt::MiddleButton, {}, press);
        // The pan has a handler of its own beside that of the mode. It exists from press to
        // release, so the mode's handler is not replaced, as the comparison with the QPointer
        // below confirms.
        ASSERT_TRUE(m_view.GetPanHandler());
        QTest::mouseMove(Window(), middle);
        QTest::mouseMove(Window(), end);
        QTest::mouseRelease(Window(), Qt::MiddleButton, {}, end);
        EXPECT_FALSE(m_view.GetPanHandler());
        // Dragging the scene to the left by 0.1 moves the visible rectangle to the right: its left
        // edge goes from 0.2 to 0.3.
        EXPECT_NEAR(ViewRect().left(), start.left() + 0.1, 1e-3) << static_cast<int>(mode);
        EXPECT_EQ(m_view.GetInputHandler(), active.data()) << static_cast<int>(mode);
        EXPECT_EQ(m_view.GetMode(), mode);
        // Without this the pans of the four modes would add up, and later ones would start
        // elsewhere.
        m_view.GetSceneWidget()->SetViewRect(start);
    }
}

TEST_F(GraphicalViewInputTest, PanModeDragsTheScene)
{
    m_view.SetMode(InputMode::Pan);
    m_view.GetSceneWidget()->SetViewRect(QRectF(0.2, 0.2, 0.5, 0.5));
    const QRectF start = ViewRect();
    Drag({0.6, 0.6}, {0.5, 0.4});
    EXPECT_NEAR(ViewRect().left(), start.left() + 0.1, 1e-3);
    // The drag covers 0.2 in y. The absolute value leaves open in which direction the top edge
    // moves.
    EXPECT_NEAR(std::abs(ViewRect().top() - start.top()), 0.2, 1e-3);
    EXPECT_EQ(m_view.GetSceneWidget()->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(GraphicalViewInputTest, SplitModeOpensItsDialogAndStays)
{
    m_view.splitAvailable = true;
    std::vector<QPointF> points;
    // The runner only records the point, so the click returns without a dialog on the screen.
    const auto previous = hl::gui::SplitInputHandler::SetDialogRunner(
        [&points](GraphicalView&, const QPointF& scenePoint) { points.push_back(scenePoint); });
    m_view.SetMode(InputMode::Split);
    Click({0.5, 0.5});
    ASSERT_EQ(points.size(), 1U);
    // The click is rounded to a whole pixel, hence the wide tolerance of 0.01.
    EXPECT_NEAR(points.front().x(), 0.5, 0.01);
    EXPECT_EQ(m_view.GetMode(), InputMode::Split);
    EXPECT_EQ(m_view.GetSceneWidget()->cursor().shape(), Qt::CrossCursor);
    hl::gui::SplitInputHandler::SetDialogRunner(previous);
}

// Keeps the records it was given.
class RecordingTestHandler : public hl::gui::InputHandler {
public:
    using InputHandler::InputHandler;
    // Notes whether the move came with a mouse event. Returning true keeps the handler in place
    // for the moves that follow.
    bool MouseMove(const Event& event) override
    {
        moves.push_back(event.event != nullptr);
        return true;
    }
    // One entry for each move in order: true with a mouse event, false without.
    std::vector<bool> moves;
};

TEST_F(GraphicalViewInputTest, AZoomUnderAStillMouseMakesAMoveWithoutEvent)
{
    auto handler = std::make_unique<RecordingTestHandler>(m_view);
    // The view owns the handler after the move below, so this pointer is good only as long as the
    // handler stays installed.
    RecordingTestHandler* recording = handler.get();
    m_view.SetInputHandler(std::move(handler));
    // Sent directly to the scene widget and not through the window, so the position is in the
    // widget's coordinates.
    QMouseEvent move(QEvent::MouseMove, WidgetAt({0.5, 0.5}), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_view.GetSceneWidget(), &move);
    m_view.ZoomIn();
    // At least two moves are expected, not exactly two, because the window system may add its own.
    // Only the first, sent above, and the last, made by the zoom, are checked.
    ASSERT_GE(recording->moves.size(), 2U) << ::testing::PrintToString(recording->moves);
    EXPECT_TRUE(recording->moves.front());
    EXPECT_FALSE(recording->moves.back());
    // The flag must be off again once the zoom has finished handing out its move.
    EXPECT_FALSE(hl::gui::InputHandler::IsDispatchingMove());
}

TEST_F(GraphicalViewInputTest, FindNextWrapsAndReplaceRenamesTheSelectedMatch)
{
    m_document.Edit(QStringLiteral("Names"), [&] {
        Cut()->SetName("Cut north");
        Fill()->SetName("Fill north");
    });
    m_view.Update();
    const int contains = Qt::MatchContains;
    m_view.FindNext(QStringLiteral("north"), contains);
    // Which task comes first is not assumed; the test only remembers the two results. The
    // selection then goes first, second, second again without wrap, and first with wrap.
    const hl::gui::ObjectSet first = Selection();
    ASSERT_EQ(first.size(), 1U);
    m_view.FindNext(QStringLiteral("north"), contains);
    const hl::gui::ObjectSet second = Selection();
    ASSERT_EQ(second.size(), 1U);
    EXPECT_NE(first, second);
    m_view.FindNext(QStringLiteral("north"), contains);
    EXPECT_EQ(Selection(), second) << "without wrap the search stops after the last match";
    m_view.FindNext(QStringLiteral("north"), contains | Qt::MatchWrap);
    EXPECT_EQ(Selection(), first) << "with wrap it returns to the first match";
    m_view.FindNext(QStringLiteral("missing"), contains | Qt::MatchWrap);
    EXPECT_EQ(Selection(), first) << "no match changes nothing";

    // Replace works on the selected match, so the cut task is selected first. It is renamed and
    // the selection moves on to the next match; wrap lets the search reach the fill task even if
    // it comes earlier in the order.
    m_view.Select({Cut()});
    const int steps = m_document.GetUndoCount();
    m_view.Replace(QStringLiteral("north"), QStringLiteral("south"), contains | Qt::MatchWrap);
    EXPECT_EQ(Cut()->GetName(), "Cut south");
    EXPECT_EQ(Fill()->GetName(), "Fill north");
    EXPECT_EQ(Selection(), hl::gui::ObjectSet {Fill()}) << "the next match";
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
}

TEST_F(GraphicalViewInputTest, ReplaceAllRenamesOnlyMatchingNames)
{
    m_document.Edit(QStringLiteral("Names"), [&] {
        Cut()->SetName("Cut");
        Fill()->SetName("Fill");
    });
    m_view.Update();
    // A copy taken before the replacement, so a later change of the road's name would show.
    const std::string roadName = m_document.GetSample().road->GetName();
    const int steps = m_document.GetUndoCount();
    // Qt's match flags ignore case unless told otherwise, so "cut" finds "Cut". The new text is
    // put in as given, with its capital letter.
    m_view.ReplaceAll(QStringLiteral("cut"), QStringLiteral("Dig"), Qt::MatchStartsWith);
    EXPECT_EQ(Cut()->GetName(), "Dig");
    EXPECT_EQ(Fill()->GetName(), "Fill");
    EXPECT_EQ(m_document.GetSample().road->GetName(), roadName);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1) << "one step";
    m_view.ReplaceAll(QStringLiteral("nothing"), QStringLiteral("x"), Qt::MatchContains);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1) << "no name matched, nothing changed";
}

TEST_F(GraphicalViewInputTest, TheHighlightFilterOutlinesItsObjectsInYellow)
{
    // Draws the scene widget into an image and counts pixels with high red and green but low blue.
    // White has full blue and the squares' dark green has too little red and green, so neither is
    // counted.
    const auto countYellow = [this] {
        QImage frame(m_view.GetSceneWidget()->size(), QImage::Format_ARGB32);
        // A new QImage has undefined contents, so without the fill stray pixels might count as
        // yellow.
        frame.fill(Qt::white);
        m_view.GetSceneWidget()->render(&frame);
        int yellow = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QColor pixel = frame.pixelColor(x, y);
                yellow += pixel.red() > 200 && pixel.green() > 200 && pixel.blue() < 120 ? 1 : 0;
            }
        }
        return yellow;
    };
    // This count before the filter exists shows that nothing else in the view looks yellow, which
    // gives the final check its meaning.
    EXPECT_EQ(countYellow(), 0) << "no highlight filter, no outline";
    hl::presentation::Filter* filter = nullptr;
    m_document.Edit(QStringLiteral("Filter"), [&] {
        // The filter is created inside an edit under the current settings, and used as it comes,
        // with no condition set here.
        filter = hl::serialization::Create<hl::presentation::Filter>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    m_view.SetActiveHighlight(filter);
    m_view.Update();
    EXPECT_GT(countYellow(), 0);
}

} // namespace
