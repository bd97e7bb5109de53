/*
 * Creates lines, rectangles, ellipses and text boxes in the fixture's view and checks what they
 * hold at once, after a property is set, after a clone and after a save. Creation takes the view
 * as its last argument and enters the shape in the view's drawing order, so no test adds one by
 * hand. A reopened document has objects of its own, which is why shapes are looked up again with
 * Find before they are compared.
 */
#include "DrawingFixture.h"

#include "presentation/Ellipse.h"
#include "presentation/Line.h"
#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"

#include <gtest/gtest.h>

namespace hl::presentation::test {
namespace {

using HeadType = Line::HeadType;

class ShapesTest : public DrawingFixture {
};

TEST_F(ShapesTest, NewLineHasTheDefaultsOfItsHeadsAndWidths)
{
    Line* line = nullptr;
    Edit([&] { line = serialization::Create<Line>(0.0, 0.0, 10.0, 5.0, *view); });
    EXPECT_EQ(std::make_tuple(line->x1(), line->y1(), line->x2(), line->y2()), std::make_tuple(0.0, 0.0, 10.0, 5.0));
    EXPECT_EQ(line->startWidth(), 1.0);
    EXPECT_EQ(line->endWidth(), 1.0);
    EXPECT_EQ(line->headLength(), 10.0);
    EXPECT_EQ(line->headThickness(), 5.0);
    EXPECT_EQ(line->startType(), HeadType::FLAT);
    EXPECT_EQ(line->endType(), HeadType::FLAT);
    EXPECT_EQ(view->graphicsObjects().back(), line);
}

TEST_F(ShapesTest, HeadTypesTakeOnlyTheirFourNumbers)
{
    Line* line = nullptr;
    Edit([&] { line = serialization::Create<Line>(0.0, 0.0, 1.0, 1.0, *view); });
    // The rows share one line and run in order, so a refused row expects what the row before left:
    // 3 sets ARROW, 7 and -1 leave it, 1 then sets SQUARE. The last row passes the enum itself
    // instead of an int32.
    const struct {
        std::any value;
        bool taken;
        HeadType expected;
    } cases[] = {
        {std::any(std::int32_t(3)), true, HeadType::ARROW},
        {std::any(std::int32_t(7)), false, HeadType::ARROW},
        {std::any(std::int32_t(-1)), false, HeadType::ARROW},
        {std::any(std::int32_t(1)), true, HeadType::SQUARE},
        {std::any(HeadType::ROUND), true, HeadType::ROUND},
    };
    for (const auto& c : cases) {
        Edit([&] { EXPECT_EQ(line->GetProperty("startType")->SetValue(c.value), c.taken); });
        EXPECT_EQ(line->startType(), c.expected);
    }
    EXPECT_EQ(utils::GetEnumName(HeadType::ARROW), "ARROW");
}

TEST_F(ShapesTest, ShapesSurviveSavingAsStored)
{
    Line* line = nullptr;
    Rectangle* rectangle = nullptr;
    Ellipse* ellipse = nullptr;
    TextBox* text = nullptr;
    Edit([&] {
        line = serialization::Create<Line>(3.0, 3.0, 3.0, 3.0, *view);
        line->GetProperty("endType")->SetValue(std::any(HeadType::ROUND));
        // The first corner lies beyond the second, so swapping them into order on save or load
        // would show up as 1, 1, 5, 5.
        rectangle = serialization::Create<Rectangle>(5.0, 5.0, 1.0, 1.0, *view);
        ellipse = serialization::Create<Ellipse>(2.0, 2.0, 2.0, 2.0, *view);
        text = serialization::Create<TextBox>("<b>Note</b>", 4.0, 6.0, -1, -1, *view);
    });
    const std::string xml = document->Save();
    EXPECT_NE(xml.find("int32"), std::string::npos);
    auto reopened = OpenDocument(xml);
    auto* l = Find(*reopened, *line);
    auto* r = Find(*reopened, *rectangle);
    auto* e = Find(*reopened, *ellipse);
    auto* t = Find(*reopened, *text);
    ASSERT_TRUE(l && r && e && t);
    EXPECT_EQ(l->endType(), HeadType::ROUND);
    EXPECT_EQ(l->x2(), 3.0);
    EXPECT_EQ(std::make_tuple(r->x1(), r->y1(), r->x2(), r->y2()), std::make_tuple(5.0, 5.0, 1.0, 1.0));
    EXPECT_EQ(std::make_tuple(e->x1(), e->x2()), std::make_tuple(2.0, 2.0));
    EXPECT_EQ(t->text(), "<b>Note</b>");
    EXPECT_EQ(std::make_tuple(t->x(), t->y(), t->width(), t->height()), std::make_tuple(4.0, 6.0, -1, -1));
    // What is read saves as it was written.
    const std::string again = reopened->Save();
    // Compares the second save with a third, so a value that shifts with another round of reading
    // and writing is caught.
    EXPECT_EQ(OpenDocument(again)->Save(), again);
}

TEST_F(ShapesTest, TextBoxReadWithoutSizeHasSizeZero)
{
    TextBox* text = nullptr;
    Edit([&] { text = serialization::Create<TextBox>("t", 0.0, 0.0, -1, -1, *view); });
    std::string xml = domain::test::EditObject(document->Save(), text->GetObjectId(), [](const std::string& element) {
        // The inner call empties width and its result goes on to height. Both were created as -1,
        // so the zeros expected below must come from reading the empty fields.
        return domain::test::ReplaceField(domain::test::ReplaceField(element, "width", ""), "height", "");
    });
    auto reopened = OpenDocument(xml);
    auto* t = Find(*reopened, *text);
    EXPECT_EQ(std::make_tuple(t->width(), t->height()), std::make_tuple(0, 0));
}

TEST_F(ShapesTest, CloneOfATextBoxCopiesEveryValue)
{
    TextBox* text = nullptr;
    TextBox* copy = nullptr;
    Edit([&] {
        text = serialization::Create<TextBox>("<empty>", 1.0, 2.0, 3, 4, *view);
        text->SetStrokeWidth(2.0);
        text->SetLocked(true);
        text->SetLink(sample.road);
        // This line follows the text box, so a copy put at the end would be two places after its
        // source; the check below wants it directly after, at index + 1.
        serialization::Create<Line>(0.0, 0.0, 1.0, 1.0, *view);
        copy = static_cast<TextBox*>(text->Clone());
    });
    EXPECT_EQ(copy->text(), "<empty>");
    EXPECT_EQ(std::make_tuple(copy->x(), copy->y(), copy->width(), copy->height()), std::make_tuple(1.0, 2.0, 3, 4));
    EXPECT_EQ(copy->strokeWidth(), 2.0);
    EXPECT_TRUE(copy->locked());
    EXPECT_EQ(copy->link(), sample.road);
    EXPECT_EQ(view->GetGraphicsObjectIndex(copy), view->GetGraphicsObjectIndex(text) + 1);
    EXPECT_TRUE(copy->IsKindOf(GraphicsObject::ClassId()));
    EXPECT_FALSE(copy->IsKindOf(Line::ClassId()));
}

} // namespace
} // namespace hl::presentation::test
