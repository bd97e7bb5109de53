/*
 * Drives the insertion of drawings into a graphical view, from starting an insert mode, through
 * mouse and key input, to the stored object and its graphics item. Insert picks an input handler
 * by class id and checks the matching action; finishing or cancelling the drawing returns the view
 * to selection and unchecks it. The tests read the results from the view settings' graphics
 * objects, the undo count and the last change description. Items appear in the view only after
 * Update, which the last test uses to make one item fail.
 */
#include "DrawingTestSupport.h"

#include "gui/framework/ActionManager.h"
#include "gui/graphics/EllipseInputHandler.h"
#include "gui/graphics/LineGraphicsItem.h"
#include "gui/graphics/LineInputHandler.h"
#include "gui/graphics/PolygonInputHandler.h"
#include "gui/graphics/RectangleGraphicsItem.h"
#include "gui/graphics/RectangleInputHandler.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TextBoxInputHandler.h"

#include "domain/Haul.h"
#include "domain/Task.h"
#include "presentation/Ellipse.h"
#include "presentation/Image.h"
#include "presentation/Line.h"
#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QGraphicsScene>
#include <QTest>
#include <QWindow>

#include <stdexcept>

namespace {

using hl::gui::GraphicalView;
using hl::gui::InputMode;

// The same strings serve as registration keys here and as lookup keys in the tests, so both have
// to change together.
const char* const InsertIds[] = {"InsertLine", "InsertRectangle", "InsertEllipse", "InsertTextBox", "InsertPolygon"};

class DrawingInsertTest : public hl::gui::test::DrawingViewTest {
protected:
    // Registers fresh actions for every test, since the tests look them up to see which one is
    // checked. The view is their parent and deletes them.
    DrawingInsertTest()
    {
        for (const char* id : InsertIds) {
            auto* action = new QAction(QString::fromLatin1(id), &m_view);
            hl::gui::ActionManager::GetInstance().Register(QString::fromLatin1(id), action, {"Document"});
        }
    }
    // The action manager is a singleton that outlives the fixture, while the actions die with the
    // view. Clearing it first keeps it from holding dangling pointers when the next test registers
    // the same ids.
    void TearDown() override
    {
        hl::gui::ActionManager::GetInstance().Clear();
        DrawingViewTest::TearDown();
    }
    QAction* Action(const char* id) { return hl::gui::ActionManager::GetInstance().GetAction(QString::fromLatin1(id)); }
    // Collects the drawings of one class in their stored order. The list is a snapshot, so the
    // tests call this again after each change.
    template <class Object>
    std::vector<Object*> Drawings()
    {
        std::vector<Object*> drawings;
        for (hl::domain::Object* object : Settings().graphicsObjects()) {
            if (auto* drawing = dynamic_cast<Object*>(object)) {
                drawings.push_back(drawing);
            }
        }
        return drawings;
    }
};

TEST_F(DrawingInsertTest, InsertStartsTheModeOfEachDrawingClass)
{
    struct ModeCase {
        boost::uuids::uuid classId;
        const char* actionId;
        // The handlers are told apart only by their dynamic type, so each case brings its own
        // cast. The lambdas capture nothing and therefore convert to a plain function pointer.
        bool (*isMode)(hl::gui::InputHandler*);
    };
    const std::vector<ModeCase> cases = {
        {hl::presentation::Line::ClassId(), "InsertLine",
            [](hl::gui::InputHandler* h) { return dynamic_cast<hl::gui::LineInputHandler*>(h) != nullptr; }},
        {hl::presentation::Rectangle::ClassId(), "InsertRectangle",
            [](hl::gui::InputHandler* h) { return dynamic_cast<hl::gui::RectangleInputHandler*>(h) != nullptr; }},
        {hl::presentation::Ellipse::ClassId(), "InsertEllipse",
            [](hl::gui::InputHandler* h) { return dynamic_cast<hl::gui::EllipseInputHandler*>(h) != nullptr; }},
        {hl::presentation::TextBox::ClassId(), "InsertTextBox",
            [](hl::gui::InputHandler* h) { return dynamic_cast<hl::gui::TextBoxInputHandler*>(h) != nullptr; }},
        {hl::presentation::Polygon::ClassId(), "InsertPolygon",
            [](hl::gui::InputHandler* h) { return dynamic_cast<hl::gui::PolygonInputHandler*>(h) != nullptr; }},
    };
    for (const ModeCase& modeCase : cases) {
        ASSERT_TRUE(m_view.Insert(modeCase.classId)) << modeCase.actionId;
        EXPECT_TRUE(modeCase.isMode(m_view.GetInputHandler())) << modeCase.actionId;
        // An insert is not a mode of its own: the mode reads None while the insert handler is
        // installed. CancelInsert brings back Select, so the next case starts from the same state.
        EXPECT_EQ(m_view.GetMode(), InputMode::None) << modeCase.actionId;
        EXPECT_TRUE(Action(modeCase.actionId)->isChecked()) << modeCase.actionId;
        EXPECT_EQ(m_view.GetSceneWidget()->cursor().shape(), Qt::CrossCursor) << modeCase.actionId;
        m_view.CancelInsert();
        EXPECT_EQ(m_view.GetMode(), InputMode::Select) << modeCase.actionId;
        EXPECT_FALSE(Action(modeCase.actionId)->isChecked()) << modeCase.actionId;
    }
}

TEST_F(DrawingInsertTest, ClassesWithoutAModeHereChangeNothing)
{
    // A line insert is already running, so the refused calls must also leave its handler and its
    // checked action alone, not just return false.
    ASSERT_TRUE(m_view.Insert(hl::presentation::Line::ClassId()));
    hl::gui::InputHandler* handler = m_view.GetInputHandler();
    const int undoSteps = m_document.GetUndoCount();
    for (const boost::uuids::uuid& classId : {hl::domain::Haul::ClassId(),
             hl::domain::Task::ClassId(), hl::presentation::ViewSettings::ClassId()}) {
        EXPECT_FALSE(m_view.Insert(classId));
        EXPECT_EQ(m_view.GetInputHandler(), handler);
    }
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps);
    EXPECT_TRUE(Action("InsertLine")->isChecked());
}

TEST_F(DrawingInsertTest, ADraggedLineIsOneSelectedStep)
{
    ASSERT_TRUE(m_view.Insert(hl::presentation::Line::ClassId()));
    // Taken after Insert, so the single step counted below comes from the drag alone.
    const int undoSteps = m_document.GetUndoCount();
    Drag({0.2, 0.3}, {0.7, 0.6});
    // An assertion rather than an expectation, because front() on an empty vector is undefined.
    ASSERT_EQ(Drawings<hl::presentation::Line>().size(), 1U);
    hl::presentation::Line* line = Drawings<hl::presentation::Line>().front();
    // The tolerance allows for rounding between the mouse positions and the stored coordinates.
    // The click further down compares exactly, since both ends come from the same point.
    EXPECT_NEAR(line->x1(), 0.2, 0.005);
    EXPECT_NEAR(line->y2(), 0.6, 0.005);
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(LastChange(), QStringLiteral("New Line"));
    EXPECT_EQ(m_view.GetSelection(), hl::gui::ObjectSet {line});
    EXPECT_FALSE(Action("InsertLine")->isChecked());
    // The new line gets its graphics item in Update, so the item is looked up only afterwards.
    m_view.Update();
    EXPECT_NE(ItemOf<hl::gui::LineGraphicsItem>(line), nullptr);
    m_document.GetDocument().Undo();
    EXPECT_TRUE(Drawings<hl::presentation::Line>().empty());

    // The first line ended the insert mode, so a second drawing needs a new Insert.
    ASSERT_TRUE(m_view.Insert(hl::presentation::Line::ClassId()));
    Click({0.4, 0.4});
    ASSERT_EQ(Drawings<hl::presentation::Line>().size(), 1U);
    line = Drawings<hl::presentation::Line>().front();
    EXPECT_EQ(line->x1(), line->x2()) << "a click makes a zero-length line";
    EXPECT_EQ(line->y1(), line->y2());
}

TEST_F(DrawingInsertTest, APolygonIsDrawnPointByPoint)
{
    ASSERT_TRUE(m_view.Insert(hl::presentation::Polygon::ClassId()));
    Click({0.2, 0.2});
    Click({0.6, 0.2});
    Click({0.4, 0.6});
    // Clicking the first point again closes the polygon: four clicks at three distinct places
    // store three points.
    Click({0.2, 0.2});
    ASSERT_EQ(Drawings<hl::presentation::Polygon>().size(), 1U);
    EXPECT_EQ(Drawings<hl::presentation::Polygon>().front()->points().size(), 3U) << "stored without the repeat";
    EXPECT_EQ(LastChange(), QStringLiteral("New Polygon"));
    EXPECT_FALSE(Action("InsertPolygon")->isChecked());

    // Return after one click makes nothing.
    const int undoSteps = m_document.GetUndoCount();
    ASSERT_TRUE(m_view.Insert(hl::presentation::Polygon::ClassId()));
    Click({0.7, 0.7});
    // Return ends the drawing, but one point is too few for a polygon. The mode goes back to
    // Select with no undo step, and the count of 1 below is the polygon drawn earlier.
    QTest::keyClick(m_view.GetSceneWidget(), Qt::Key_Return);
    EXPECT_EQ(m_view.GetMode(), InputMode::Select);
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps);
    EXPECT_EQ(Drawings<hl::presentation::Polygon>().size(), 1U);
}

TEST_F(DrawingInsertTest, ADrawingWhoseItemFailsIsLeftOutOfTheView)
{
    hl::presentation::Rectangle* broken = nullptr;
    hl::presentation::Rectangle* sound = nullptr;
    hl::presentation::Line* line = nullptr;
    Edit("Drawings", [&] {
        // Created first, so that the sound rectangle and the line both come after the drawing that
        // fails.
        broken = hl::serialization::Create<hl::presentation::Rectangle>(0.1, 0.1, 0.2, 0.2, Settings());
        sound = hl::serialization::Create<hl::presentation::Rectangle>(0.3, 0.3, 0.4, 0.4, Settings());
        line = hl::serialization::Create<hl::presentation::Line>(0.5, 0.5, 0.9, 0.9, Settings());
    });
    // Replaces the maker for the whole class, so both rectangles pass through it and only the
    // address singles out the broken one. The pointer is captured by value, which works because
    // Edit has already assigned it.
    GraphicalView::RegisterItemMaker(hl::presentation::Rectangle::ClassId(),
        [broken](hl::presentation::GraphicsObject& object, hl::gui::SceneWidget& sceneWidget) -> QGraphicsItem* {
            if (&object == broken) {
                throw std::runtime_error("broken drawing");
            }
            return new hl::gui::RectangleGraphicsItem(static_cast<hl::presentation::Rectangle&>(object), sceneWidget);
        });
    m_view.Update();
    // A repeated update must cope with the failing drawing as well, without letting the exception
    // out.
    m_view.Update();
    // The maker is registered statically and holds a pointer into this test's document, so it must
    // not remain for later tests.
    GraphicalView::UnregisterItemMaker(hl::presentation::Rectangle::ClassId());
    EXPECT_EQ(m_view.FindItem(broken), nullptr);
    EXPECT_NE(m_view.FindItem(sound), nullptr);
    EXPECT_NE(m_view.FindItem(line), nullptr) << "the drawings after it are still shown";
}

} // namespace
