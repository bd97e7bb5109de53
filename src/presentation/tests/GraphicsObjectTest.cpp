/*
 * Exercises drawings as children of a view: their place in its order, cloning, links to domain
 * objects, consistency checks, saving, undo and closing. The order runs from back to front and
 * starts with one null entry, which the expected lists have to include. Changes run inside Edit or
 * document->Edit, which commit a step that Undo can take back, or inside Try, whose changes do not
 * last. After a delete and undo, objects are looked up again by id, and CheckObjects then confirms
 * that parents and order still agree.
 */
#include "DrawingFixture.h"

#include "domain/Material.h"
#include "presentation/Ellipse.h"
#include "presentation/GraphicsObject.h"
#include "presentation/Line.h"
#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"

#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

namespace hl::presentation::test {
namespace {

using Objects = ViewSettings::GraphicsObjects;

class GraphicsObjectTest : public DrawingFixture {
protected:
    // Changes the view's order, so it is called inside an Edit or Try block.
    Rectangle* AddRectangle() { return serialization::Create<Rectangle>(0.0, 0.0, 1.0, 1.0, *view); }
};

TEST_F(GraphicsObjectTest, NewDrawingIsFrontmostWithTheDefaults)
{
    GraphicsObject* drawing = nullptr;
    Edit([&] {
        // The rectangle comes first so that the new drawing has something to be in front of.
        AddRectangle();
        drawing = serialization::Create<GraphicsObject>(*view);
    });
    EXPECT_EQ(view->graphicsObjects().back(), drawing);
    EXPECT_EQ(drawing->color().GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(drawing->strokeColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(drawing->link(), nullptr);
    EXPECT_EQ(drawing->opacity(), 1.0);
    EXPECT_TRUE(drawing->visible());
    EXPECT_FALSE(drawing->locked());
    EXPECT_EQ(drawing->strokeWidth(), 0.0);
    EXPECT_EQ(drawing->parent(), view);
    document->CheckObjects();
}

TEST_F(GraphicsObjectTest, CloneLandsDirectlyInFrontOfItsSource)
{
    Rectangle* a = nullptr;
    Rectangle* b = nullptr;
    Rectangle* c = nullptr;
    Edit([&] {
        a = AddRectangle();
        b = AddRectangle();
        c = AddRectangle();
        // Creation gives {null, a, b, c}; sending a to the back puts it even below the null entry.
        view->SendToBack(a);
    });
    ASSERT_EQ(view->graphicsObjects(), (Objects {a, nullptr, b, c}));
    domain::Object* backCopy = nullptr;
    domain::Object* frontCopy = nullptr;
    Edit([&] {
        // Set before cloning, so the copy can show a value that differs from the default of 1.0.
        a->SetOpacity(0.5);
        backCopy = a->Clone();
        frontCopy = c->Clone();
    });
    // Each copy follows its own source: a at index 0 puts its copy at 1, still below the null
    // entry, while c is last and so its copy becomes the new last entry.
    EXPECT_EQ(view->graphicsObjects(), (Objects {a, backCopy, nullptr, b, c, frontCopy}));
    EXPECT_EQ(static_cast<Rectangle*>(backCopy)->opacity(), 0.5);
    document->CheckObjects();
}

TEST_F(GraphicsObjectTest, DestroyingTheLinkedObjectClearsTheLinkInTheSameStep)
{
    Rectangle* drawing = nullptr;
    domain::Object* first = nullptr;
    domain::Object* second = nullptr;
    Edit([&] {
        drawing = AddRectangle();
        first = serialization::Create<domain::Material>(&project);
        second = serialization::Create<domain::Material>(&project);
        drawing->SetLink(first);
    });
    // Taken before Destroy, because first must not be dereferenced afterwards and the object that
    // undo brings back is compared by id.
    const auto firstId = first->GetObjectId();
    document->Edit("Delete", [&] { first->Destroy(); });
    EXPECT_EQ(drawing->link(), nullptr);
    // One Undo brings back both the object and the link, so clearing the link belongs to the same
    // step as the delete.
    document->Undo();
    ASSERT_NE(drawing->link(), nullptr);
    EXPECT_EQ(drawing->link()->GetObjectId(), firstId);

    // Only the object linked now is followed.
    domain::Object* restored = drawing->link();
    Edit([&] { drawing->SetLink(second); });
    // Destroying the former target must not touch the link, which by now points to second.
    document->Edit("Delete", [&] { restored->Destroy(); });
    EXPECT_EQ(drawing->link(), second);
}

TEST_F(GraphicsObjectTest, SettingTheSameValueRecordsNothing)
{
    Rectangle* drawing = nullptr;
    Edit([&] { drawing = AddRectangle(); });
    int signals = 0;
    signals::Observer observer;
    drawing->GetProperty("opacity")->GetChangedSignal().Connect(observer, [&] { ++signals; });
    // 1.0 is already the default opacity, so no signal may come even inside a transaction.
    Edit([&] { drawing->SetOpacity(1.0); });
    EXPECT_EQ(signals, 0);
    Edit([&] { drawing->SetOpacity(0.25); });
    EXPECT_EQ(signals, 1);
}

TEST_F(GraphicsObjectTest, DrawingUnderAnotherParentFailsItsCheck)
{
    Rectangle* drawing = nullptr;
    Edit([&] { drawing = AddRectangle(); });
    Try([&] {
        drawing->SetParent(&settings);
        // The error text is the failed condition itself, so the expected string must match the
        // expression used in CheckObject.
        EXPECT_EQ(ErrorOf([&] { drawing->CheckObject(); }), "dynamic_cast<ViewSettings*>(parent())");
        // The view is made the parent again before the block ends, and the check after it has to
        // pass.
        drawing->SetParent(view);
    });
    drawing->CheckObject();
    Try([&] {
        // Takes the drawing out of the view's order but leaves its parent alone, so the first
        // condition holds and the second one fails.
        view->ForgetGraphicsObject(*drawing);
        EXPECT_EQ(ErrorOf([&] { drawing->CheckObject(); }),
            "dynamic_cast<ViewSettings*>(parent())->IsGraphicsObjectChild(*this)");
    });
}

TEST_F(GraphicsObjectTest, DrawingMissingFromTheStoredOrderIsAppendedOnOpen)
{
    Rectangle* a = nullptr;
    TextBox* b = nullptr;
    Edit([&] {
        a = AddRectangle();
        b = serialization::Create<TextBox>("<empty>", 1.0, 2.0, 30, 20, *view);
        // The live order is now {b, null, a}, which makes b's old place differ from the one it
        // gets on opening.
        view->SendToBack(b);
    });
    std::string xml = document->Save();
    // The stored order lists only the null entry and the rectangle.
    xml = RemoveEntry(xml, view->GetObjectId(), "graphicsObjects", boost::uuids::to_string(b->GetObjectId()));
    auto reopened = OpenDocument(xml);
    auto* restored = Find(*reopened, *view);
    // Without its stored entry b cannot return to the back; it is appended and ends up frontmost.
    EXPECT_EQ(restored->graphicsObjects(), (Objects {nullptr, Find(*reopened, *a), Find(*reopened, *b)}));
    reopened->CheckObjects();
}

TEST_F(GraphicsObjectTest, DeletingDrawingsAndTheirViewIsUndoable)
{
    Rectangle* a = nullptr;
    Ellipse* b = nullptr;
    Edit([&] {
        a = AddRectangle();
        b = serialization::Create<Ellipse>(0.0, 0.0, 2.0, 2.0, *view);
    });
    const auto aId = a->GetObjectId();
    document->Edit("Delete", [&] { a->Destroy(); });
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, b}));
    document->Undo();
    auto* restored = domain::test::FindObject<Rectangle>(document->GetManager(), aId);
    // The rectangle returns to its old index between the null entry and b, not to the end.
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, restored, b}));
    document->CheckObjects();

    // The view goes with its drawings; neither destructor throws.
    const auto viewId = view->GetObjectId();
    document->Edit("Delete view", [&] { view->Destroy(); });
    EXPECT_TRUE(domain::test::FindObjects<Rectangle>(document->GetManager()).empty());
    document->Undo();
    auto* back = domain::test::FindObject<ViewSettings>(document->GetManager(), viewId);
    ASSERT_NE(back, nullptr);
    // Three entries: the null one, the rectangle and the ellipse.
    EXPECT_EQ(back->graphicsObjects().size(), 3u);
    document->CheckObjects();
}

TEST_F(GraphicsObjectTest, CreationRolledBackLeavesTheOrderAsItWas)
{
    Try([&] {
        AddRectangle();
        AddRectangle();
    });
    // Only the initial null entry remains, so the rollback also took both rectangles out of the
    // order.
    EXPECT_EQ(view->graphicsObjects(), Objects {nullptr});
    document->CheckObjects();
}

TEST_F(GraphicsObjectTest, ClosingTheDocumentWithDrawingsRecordsNothingAndThrowsNothing)
{
    Edit([&] {
        for (int i = 0; i < 20; ++i) {
            AddRectangle();
        }
    });
    // Destroys the document while the twenty drawings still exist. The fixture's pointer is null
    // from here on, so nothing after this may use document.
    EXPECT_NO_THROW(document.reset());
}

} // namespace
} // namespace hl::presentation::test
