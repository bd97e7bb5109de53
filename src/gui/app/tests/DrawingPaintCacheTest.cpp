// Drawings keep their painting as an image and blit it on later frames:
// the blitted frames must look as the straight painting does, and any
// change of text, font, colour, zoom or geometry must show at once.

#include "DrawingTestSupport.h"
#include "PictureDifference.h"

#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TextBoxGraphicsItem.h"
#include "gui/widgets/ItemPaintCache.h"

#include "presentation/Ellipse.h"
#include "presentation/Line.h"
#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cmath>
#include <string>

namespace {

using hl::gui::ItemPaintCache;
using hl::gui::TextBoxGraphicsItem;
using hl::presentation::TextBox;

// The largest difference of one channel between two frames.
int MaxDifference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    return hl::gui::test::LargestChannelDifference(a, b);
}

// An image of the item holds its antialiased edges, partly covered
// pixels, in 8 bits before they are blended: they round once more than
// when painted straight, by a few steps where fill and outline meet.
constexpr int Rounding = 6;

class DrawingPaintCacheTest : public hl::gui::test::DrawingViewTest {
protected:
    QImage Frame()
    {
        hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
        QImage frame(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        sceneWidget.Render(painter);
        return frame;
    }

    // Every drawing painted straight, as it is painted for a printer.
    QImage StraightFrame()
    {
        hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
        sceneWidget.SetPrinting(true, 1.0);
        QImage frame = Frame();
        sceneWidget.SetPrinting(false, 1.0);
        return frame;
    }

    // The first frame after a change paints straight, the second makes the
    // images and the next ones blit them: all look as the straight painting
    // does. Returns the straight painting.
    QImage StraightThenKept(const char* what)
    {
        const QImage straight = StraightFrame();
        const QImage first = Frame();
        const QImage made = Frame();
        const std::size_t bytes = ItemPaintCache::GetTotalBytes();
        const QImage kept = Frame();
        EXPECT_GT(bytes, 0U) << what << ": the drawings keep images";
        EXPECT_EQ(ItemPaintCache::GetTotalBytes(), bytes) << what << ": a later frame only blits";
        EXPECT_LE(MaxDifference(straight, first), Rounding) << what;
        EXPECT_LE(MaxDifference(straight, made), Rounding) << what;
        EXPECT_LE(MaxDifference(straight, kept), Rounding) << what;
        return straight;
    }

};

TEST_F(DrawingPaintCacheTest, KeptDrawingsLookAsPaintedStraight)
{
    Edit("Drawings", [&] {
        auto& settings = Settings();
        // Corners off the pixel grid, so that every edge is antialiased.
        hl::serialization::Create<hl::presentation::Line>(0.103, 0.101, 0.297, 0.233, settings);
        hl::serialization::Create<hl::presentation::Rectangle>(0.351, 0.113, 0.523, 0.247, settings);
        hl::serialization::Create<hl::presentation::Ellipse>(0.601, 0.107, 0.889, 0.291, settings);
        hl::serialization::Create<hl::presentation::Polygon>(
            hl::presentation::Polygon::Points {{0.113, 0.503}, {0.377, 0.521}, {0.209, 0.787}}, settings);
        hl::serialization::Create<TextBox>(
            "<b>Bold</b> and <i>italic</i> text", 0.651, 0.631, -1, -1, settings);
    });
    m_view.Update();
    const QImage first = StraightThenKept("at the start");

    m_view.ZoomIn();
    const QImage zoomed = StraightThenKept("zoomed in");
    EXPECT_GT(MaxDifference(first, zoomed), 100) << "zooming shows at once";

    m_view.GetSceneWidget()->SetViewRect(m_view.GetSceneWidget()->GetViewRect().translated(0.0131, 0.0));
    const QImage scrolled = StraightThenKept("scrolled");
    EXPECT_GT(MaxDifference(zoomed, scrolled), 100) << "scrolling shows at once";
}

TEST_F(DrawingPaintCacheTest, TextBoxesLookAsTheirDocumentPaintedStraight)
{
    TextBox* box = AddBox("<p>A <b>rich</b> text <span style=\"color:#c00000\">box</span></p>", {0.403, 0.397}, 150, 44);
    auto* item = ItemOf<TextBoxGraphicsItem>(box);
    ASSERT_NE(item, nullptr);
    const QImage first = StraightThenKept("kept");

    // The very text the item paints, laid out and drawn by its document.
    QImage alone(m_view.GetSceneWidget()->size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(QColor::fromRgba(box->color().GetValue()));
    {
        QPainter painter(&alone);
        // A document paints its text in the painter's pen colour.
        painter.setPen(QColor::fromRgba(box->strokeColor().GetValue()));
        const QRectF pixels = m_view.GetSceneWidget()->GetTransform().mapRect(item->GetTextRect());
        QTextDocument document;
        document.setHtml(item->GetDocument().toHtml());
        document.setDefaultTextOption(item->GetDocument().defaultTextOption());
        document.setTextWidth(std::ceil(pixels.width()));
        painter.setClipRect(pixels);
        painter.translate(pixels.topLeft());
        document.drawContents(&painter);
    }
    // Inside the outline the frame shows the text on the box's fill.
    const QRect inner = m_view.GetSceneWidget()->GetTransform().mapRect(item->GetTextRect()).toAlignedRect().adjusted(3, 3, -3, -3);
    EXPECT_LE(MaxDifference(first.copy(inner), alone.copy(inner)), Rounding);

    // Edits of the document, its font and its colour show at once.
    item->GetDocument().setHtml(QStringLiteral("<p>Another text</p>"));
    const QImage edited = StraightThenKept("edited");
    EXPECT_GT(MaxDifference(first, edited), 100);

    item->SetFont(QFont(QStringLiteral("Serif"), 14));
    const QImage refonted = StraightThenKept("new font");
    EXPECT_GT(MaxDifference(edited, refonted), 100);

    item->SetTextColor(QColor(0, 160, 0));
    item->update();
    const QImage recoloured = StraightThenKept("new colour");
    EXPECT_GT(MaxDifference(refonted, recoloured), 100);

    m_view.ZoomIn();
    const QImage zoomed = StraightThenKept("zoomed in");
    EXPECT_GT(MaxDifference(recoloured, zoomed), 100) << "the box moves with its centre";

    // Writing the text through the object makes the item again.
    Edit("Text", [&] { box->SetProperty("text", std::string("<p>Written</p>")); });
    m_view.Update();
    const QImage written = StraightThenKept("written");
    EXPECT_GT(MaxDifference(zoomed, written), 100);
}

TEST_F(DrawingPaintCacheTest, DimmedDrawingsPaintStraight)
{
    Edit("Drawings", [&] {
        auto* rectangle = hl::serialization::Create<hl::presentation::Rectangle>(0.2, 0.2, 0.6, 0.6, Settings());
        rectangle->SetOpacity(0.5);
    });
    m_view.Update();
    const std::size_t before = ItemPaintCache::GetTotalBytes();
    const QImage straight = StraightFrame();
    Frame();
    Frame();
    EXPECT_EQ(MaxDifference(straight, Frame()), 0) << "a dimmed drawing blends its parts one by one";
    EXPECT_EQ(ItemPaintCache::GetTotalBytes(), before);
}

} // namespace
