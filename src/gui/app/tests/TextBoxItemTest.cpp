/*
 * Checks text boxes on the drawing view: their fixed pixel size, leaders to linked items,
 * resizing, editing in place, insertion and links. Box positions are scene coordinates while
 * widths and heights are pixels, so the tests map through the widget's transform before they
 * compare sizes. Edits go through the document or through the item's editor, and a view update
 * then rebuilds the items, which are looked up again from their box. The fixture replaces the link
 * opener, which is shared by all text box items, so a clicked link is recorded and not opened.
 */
#include "DrawingTestSupport.h"

#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TextBoxGraphicsItem.h"
#include "gui/graphics/TextBoxInputHandler.h"

#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>

#include <cmath>

namespace {

using hl::gui::MakeLeader;
using hl::gui::TextBoxGraphicsItem;
using hl::presentation::TextBox;

// Installs a recording link opener for the lifetime of each test and puts the previous one back at
// the end.
class TextBoxItemTest : public hl::gui::test::DrawingViewTest {
protected:
    TextBoxItemTest()
    {
        // The setter returns the opener it replaces. The lambda captures this fixture, so it must
        // not stay installed after the fixture is gone.
        m_previousOpener = TextBoxGraphicsItem::SetLinkOpener([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
    }
    ~TextBoxItemTest() override { TextBoxGraphicsItem::SetLinkOpener(m_previousOpener); }

    // The box as it appears in the widget. The item's rectangle is in scene units, so its pixel
    // size shows only after the transform.
    QRectF PixelBox(const TextBoxGraphicsItem& item)
    {
        return m_view.GetSceneWidget()->GetTransform().mapRect(item.GetTextRect());
    }

    // Addresses in the order they were opened; a test with several cases clears it between them.
    std::vector<QString> opened;

private:
    TextBoxGraphicsItem::LinkOpener m_previousOpener;
};

// A leader is a wedge from the anchor to a base ten units wide on the box's edge. An anchor inside
// the box or on its edge gets none.
TEST(TextBoxLeaderTest, LeadersMeetTheNearestEdges)
{
    const QRectF box(100.0, 100.0, 100.0, 50.0);
    struct LeaderCase {
        const char* name;
        QPointF anchor;
        std::vector<QPointF> base;
    };
    // The box spans 100 to 200 across and 100 to 150 down. An anchor at x 150 above it has its
    // base from 145 to 155. At x 102 the base would run from 97 to 107 and is cut to 100 to 107.
    // Off a corner, the base takes 5 along each of the two edges. The base points run clockwise as
    // seen on screen.
    const std::vector<LeaderCase> cases = {
        {"inside", {150.0, 120.0}, {}},
        {"on the edge", {100.0, 150.0}, {}},
        {"off the upper left corner", {50.0, 50.0}, {{100.0, 105.0}, {105.0, 100.0}}},
        {"off the lower right corner", {250.0, 200.0}, {{200.0, 145.0}, {195.0, 150.0}}},
        {"straight above", {150.0, 20.0}, {{145.0, 100.0}, {155.0, 100.0}}},
        {"above, clamped to the box", {102.0, 20.0}, {{100.0, 100.0}, {107.0, 100.0}}},
        {"straight below", {130.0, 300.0}, {{135.0, 150.0}, {125.0, 150.0}}},
        {"right", {400.0, 125.0}, {{200.0, 120.0}, {200.0, 130.0}}},
        {"left", {0.0, 148.0}, {{100.0, 150.0}, {100.0, 143.0}}},
    };
    for (const LeaderCase& leaderCase : cases) {
        const QPolygonF leader = MakeLeader(leaderCase.anchor, box);
        if (leaderCase.base.empty()) {
            EXPECT_TRUE(leader.isEmpty()) << leaderCase.name;
            continue;
        }
        // At least three points, so a polygon that repeats its first point to close itself passes
        // too.
        ASSERT_GE(leader.size(), 3) << leaderCase.name;
        EXPECT_EQ(leader.at(0), leaderCase.anchor) << leaderCase.name;
        EXPECT_EQ(leader.at(1), leaderCase.base.at(0)) << leaderCase.name;
        EXPECT_EQ(leader.at(2), leaderCase.base.at(1)) << leaderCase.name;
    }
}

TEST_F(TextBoxItemTest, BoxesKeepTheirPixelSizeAndFitTheirText)
{
    // A width and height of -1 ask for a box that fits its text.
    TextBox* fitted = AddBox("<p>A few words of text</p>", {0.3, 0.3}, -1, -1);
    TextBox* fixed = AddBox("fixed", {0.6, 0.6}, 120, 40);
    auto* fittedItem = ItemOf<TextBoxGraphicsItem>(fitted);
    auto* fixedItem = ItemOf<TextBoxGraphicsItem>(fixed);
    ASSERT_NE(fittedItem, nullptr);
    ASSERT_NE(fixedItem, nullptr);
    // The expected size comes from a separate document laid out without a set width, rounded up to
    // whole pixels so that nothing is cut off.
    QTextDocument natural;
    natural.setHtml(QStringLiteral("<p>A few words of text</p>"));
    natural.adjustSize();
    EXPECT_EQ(fittedItem->GetWidth(), static_cast<int>(std::ceil(natural.size().width())));
    EXPECT_EQ(fittedItem->GetHeight(), static_cast<int>(std::ceil(natural.size().height())));

    const QRectF before = PixelBox(*fixedItem);
    EXPECT_NEAR(before.width(), 120.0, 1e-6);
    EXPECT_NEAR(before.height(), 40.0, 1e-6);
    m_view.ZoomIn();
    const QRectF after = PixelBox(*fixedItem);
    EXPECT_NEAR(after.width(), 120.0, 1e-6) << "zooming keeps the pixel size";
    EXPECT_NEAR(after.height(), 40.0, 1e-6);
    // The centre is tied to a scene position away from the middle of the view, so zooming shifts
    // it on screen.
    EXPECT_NE(after.center(), before.center()) << "only the centre moves with the scene";

    m_view.Select({fixed});
    m_view.ZoomToSelection();
    EXPECT_NEAR(PixelBox(*ItemOf<TextBoxGraphicsItem>(fixed)).width(), 120.0, 1e-6);
    // The box's extent in scene units changes with the zoom, so it offers no fixed rectangle to
    // zoom to.
    EXPECT_TRUE(fixedItem->GetSceneRect().isNull()) << "a text box is left out of zoom to selection";
}

TEST_F(TextBoxItemTest, LeadersPointAtTheLinkedItemWhateverTheZoom)
{
    hl::presentation::Rectangle* target = nullptr;
    Edit("Target", [&] {
        target = hl::serialization::Create<hl::presentation::Rectangle>(0.45, 0.45, 0.55, 0.55, Settings());
    });
    // Above, right of, below and left of the square, so that the leaders leave in four directions.
    const QPointF centers[] = {{0.5, 0.15}, {0.85, 0.5}, {0.5, 0.85}, {0.15, 0.5}};
    std::vector<TextBox*> boxes;
    for (const QPointF& center : centers) {
        TextBox* box = AddBox("<b>Leader</b> to the square", center, 90, 30);
        Edit("Link", [&] { box->SetLink(target); });
        boxes.push_back(box);
    }
    // Builds the items with their links before the anchors are read.
    m_view.Update();
    for (TextBox* box : boxes) {
        auto* item = ItemOf<TextBoxGraphicsItem>(box);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->GetAnchors().size(), 1U);
        // The centre of the item's bounds, handles and margin included.
        EXPECT_NEAR(item->GetAnchors().front().x(), 0.5, 0.005);
        EXPECT_NEAR(item->GetAnchors().front().y(), 0.5, 0.005);
    }
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("text-box-leaders"));
    // The leader's base stays 10 pixels wide after zooming in.
    m_view.ZoomIn();
    auto* above = ItemOf<TextBoxGraphicsItem>(boxes.front());
    const QRectF box = PixelBox(*above).adjusted(1.0, 1.0, -1.0, -1.0);
    // Anchor and box are both mapped to pixels first. The base width is in the units of the input,
    // and ten scene units would be far larger than this drawing.
    const QPolygonF leader = MakeLeader(m_view.GetSceneWidget()->GetTransform().map(above->GetAnchors().front()), box);
    ASSERT_GE(leader.size(), 3);
    // The box sits straight above its target, so both base points are on the lower edge and the
    // full ten pixels show. Around a corner, the distance would be about 7.07.
    EXPECT_NEAR(QLineF(leader.at(1), leader.at(2)).length(), 10.0, 1e-6);
}

TEST_F(TextBoxItemTest, CornerDragsResizeInPixels)
{
    TextBox* box = AddBox("resize me", {0.5, 0.5}, 100, 40);
    auto* item = ItemOf<TextBoxGraphicsItem>(box);
    ASSERT_NE(item, nullptr);
    // Point 2 is a corner, and the pixel offset is added in full: 100 + 20 by 40 + 10.
    item->MovePoint(2, {}, QPoint(20, 10));
    EXPECT_EQ(item->GetWidth(), 120);
    EXPECT_EQ(item->GetHeight(), 50);
    item->CommitMove();
    EXPECT_EQ(LastChange(), QStringLiteral("Move text box"));
    // Until the commit the item alone was checked; from here on the stored object is.
    EXPECT_EQ(box->width(), 120);
    EXPECT_EQ(box->height(), 50);
    // The opposite corner stays put, so the centre moves by half of the 20 pixels.
    EXPECT_NEAR(Pixel({box->x(), box->y()}).x(), Pixel({0.5, 0.5}).x() + 10.0, 1e-6) << "the centre follows the corner";
    // A box has the four points 0 to 3; an index on either side of that range throws.
    EXPECT_THROW(item->MovePoint(4, {}, {}), std::runtime_error);
    EXPECT_THROW(item->GetPoint(-1), std::runtime_error);
}

TEST_F(TextBoxItemTest, DoubleClickEditsInPlaceAndLeavingWritesTheText)
{
    TextBox* box = AddBox("<p>old</p>", {0.5, 0.5}, 160, 60);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At({0.5, 0.5}));
    auto* item = ItemOf<TextBoxGraphicsItem>(box);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEditing()) << "the editor, not the object dialog";
    QTextEdit* editor = item->GetEditor();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("old"));
    EXPECT_EQ(editor->geometry(), PixelBox(*item).toRect());
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("text-box-editor"));
    // The result is "new" and not "oldnew", so typing replaces the text the editor opened with.
    QTest::keyClicks(editor, QStringLiteral("new"));
    // Counted after the typing, so the one extra step below comes from leaving the editor.
    const int undoSteps = m_document.GetUndoCount();
    editor->clearFocus();
    EXPECT_FALSE(item->IsEditing());
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(LastChange(), QStringLiteral("Edit text box"));
    // The box stores HTML, so it is parsed again and compared as plain text.
    QTextDocument written;
    written.setHtml(QString::fromStdString(box->text()));
    EXPECT_EQ(written.toPlainText(), QStringLiteral("new"));

    // Leaving the editor without a change leaves no step.
    m_view.Update();
    // Fetched again after the update, which may have replaced the item.
    item = ItemOf<TextBoxGraphicsItem>(box);
    item->StartEdit();
    item->GetEditor()->clearFocus();
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps + 1);
}

TEST_F(TextBoxItemTest, ARebuildKeepsTheTypedText)
{
    TextBox* box = AddBox("<p>before</p>", {0.5, 0.5}, 160, 60);
    auto* item = ItemOf<TextBoxGraphicsItem>(box);
    item->StartEdit();
    item->GetEditor()->setPlainText(QStringLiteral("typed"));
    // Updates while the editor is still open. The typed text has to reach the object by then,
    // because the item found afterwards is no longer editing.
    m_view.Update();
    QTextDocument written;
    written.setHtml(QString::fromStdString(box->text()));
    EXPECT_EQ(written.toPlainText(), QStringLiteral("typed"));
    EXPECT_FALSE(ItemOf<TextBoxGraphicsItem>(box)->IsEditing());
}

TEST_F(TextBoxItemTest, ARebuildDrawsTheBoxesAsBeforeAndTakesNoEditedDocument)
{
    TextBox* fixed = AddBox("<p>same <b>text</b></p>", {0.3, 0.3}, 120, 40);
    // Same text as the box before it but another size, so a layout kept from an earlier build must
    // not be shared between sizes.
    TextBox* twin = AddBox("<p>same <b>text</b></p>", {0.6, 0.3}, 60, 50);
    TextBox* fitted = AddBox("<p>A few words of text</p>", {0.3, 0.7}, -1, -1);
    TextBox* edited = AddBox("<p>stored</p>", {0.7, 0.7}, 100, 30);
    TextBox* changed = AddBox("<p>first</p>", {0.5, 0.5}, 100, 30);
    const int fittedWidth = ItemOf<TextBoxGraphicsItem>(fitted)->GetWidth();
    const int fittedHeight = ItemOf<TextBoxGraphicsItem>(fitted)->GetHeight();
    const QImage before = Grab();

    // Only the item sees this edit; the object keeps its text.
    ItemOf<TextBoxGraphicsItem>(edited)->GetDocument().setPlainText(QStringLiteral("typed"));
    m_view.Update();
    // The picture also covers the box whose item document was changed, so it matches only if that
    // box shows its stored text again.
    const QImage rebuilt = Grab();
    EXPECT_TRUE(rebuilt == before) << "boxes laid out before draw as boxes parsed anew";
    EXPECT_EQ(ItemOf<TextBoxGraphicsItem>(fitted)->GetWidth(), fittedWidth);
    EXPECT_EQ(ItemOf<TextBoxGraphicsItem>(fitted)->GetHeight(), fittedHeight);
    EXPECT_EQ(ItemOf<TextBoxGraphicsItem>(edited)->GetDocument().toPlainText(), QStringLiteral("stored"));

    // A changed text must win over whatever was laid out for this box before.
    Edit("Change", [&] { changed->SetProperty("text", std::string("<p>second</p>")); });
    m_view.Update();
    EXPECT_EQ(ItemOf<TextBoxGraphicsItem>(changed)->GetDocument().toPlainText(), QStringLiteral("second"));
    EXPECT_EQ(ItemOf<TextBoxGraphicsItem>(fixed)->GetWidth(), 120);
    EXPECT_EQ(ItemOf<TextBoxGraphicsItem>(twin)->GetWidth(), 60);
    EXPECT_EQ(ItemOf<TextBoxGraphicsItem>(twin)->GetDocument().toPlainText(), QStringLiteral("same text"));
}

TEST_F(TextBoxItemTest, AClickInsertsAOnePixelBoxWithItsEditorOpen)
{
    ASSERT_TRUE(m_view.Insert(TextBox::ClassId()));
    ASSERT_NE(dynamic_cast<hl::gui::TextBoxInputHandler*>(m_view.GetInputHandler()), nullptr);
    Click({0.4, 0.4});
    TextBox* box = nullptr;
    for (hl::domain::Object* object : Settings().graphicsObjects()) {
        // Keeps the first text box found and ignores the graphics objects after it.
        box = box ? box : dynamic_cast<TextBox*>(object);
    }
    ASSERT_NE(box, nullptr);
    // Both end pixels count, so a click that starts and ends on the same pixel gives 1 by 1.
    EXPECT_EQ(box->width(), 1);
    EXPECT_EQ(box->height(), 1);
    // The object holds a marker as its text, while the editor opens empty.
    EXPECT_EQ(box->text(), "<empty>");
    EXPECT_EQ(LastChange(), QStringLiteral("New Text box"));
    // The item and its open editor are looked up after this update.
    m_view.Update();
    auto* item = ItemOf<TextBoxGraphicsItem>(box);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEditing());
    EXPECT_TRUE(item->GetEditor()->toPlainText().isEmpty()) << "the marker text is not shown";

    // A drag gives the box the dragged size.
    ASSERT_TRUE(m_view.Insert(TextBox::ClassId()));
    const QPoint from = At({0.1, 0.7});
    // An offset of 59 by 19 covers 60 by 20 pixels, both ends included.
    DragPixels(from, from + QPoint(59, 19));
    TextBox* dragged = dynamic_cast<TextBox*>(*m_view.GetSelection().begin());
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->width(), 60);
    EXPECT_EQ(dragged->height(), 20);
}

TEST_F(TextBoxItemTest, LinksOpenThroughTheHookOnlyForWebAndMail)
{
    struct LinkCase {
        const char* target;
        bool opens;
    };
    // Web and mail schemes reach the opener. Another scheme, or a target with none such as a bare
    // file name, does not.
    const std::vector<LinkCase> cases = {
        {"https://example.org/plan", true},
        {"http://example.org/", true},
        {"mailto:site@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"plan.exe", false},
    };
    for (const LinkCase& linkCase : cases) {
        opened.clear();
        TextBox* box = AddBox(QStringLiteral("<a href=\"%1\">LINKLINKLINK</a>").arg(QString::fromLatin1(linkCase.target)).toStdString(),
            {0.5, 0.5}, 200, 40);
        auto* item = ItemOf<TextBoxGraphicsItem>(box);
        ASSERT_NE(item, nullptr);
        // Just inside the upper left corner, where the long link text lies.
        const QPoint onLink = At(item->GetTextRect().topLeft()) + QPoint(12, 8);
        EXPECT_EQ(item->AnchorAt(Window()->mapToGlobal(onLink)), QString::fromLatin1(linkCase.target));
        // The box is selected before the press, so the check covers a box that is already
        // selected.
        m_view.Select({box});
        const double x = box->x();
        DragPixels(onLink, onLink + QPoint(30, 30));
        EXPECT_EQ(box->x(), x) << linkCase.target << ": a link click starts no drag";
        // A refused link does not get as far as the opener, so the list stays empty.
        EXPECT_EQ(opened.size(), linkCase.opens ? 1U : 0U) << linkCase.target;
        // Each case puts its box at the same place, so the old one has to go, together with its
        // item, before the next is added.
        Edit("Remove", [&] { box->Destroy(); });
        m_view.Update();
    }
}

} // namespace
