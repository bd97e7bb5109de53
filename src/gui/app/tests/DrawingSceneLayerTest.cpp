// A view holding drawings keeps one picture of its scene between frames:
// a kept frame must be the frame painted without it, pixel for pixel, and
// every change must show on the very next frame.

#include "DrawingTestSupport.h"
#include "PictureDifference.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/PolygonGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TextBoxGraphicsItem.h"

#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QTextDocument>

#include <functional>

namespace {

using hl::gui::PolygonGraphicsItem;
using hl::gui::SceneWidget;
using hl::gui::TextBoxGraphicsItem;
using hl::presentation::Polygon;
using hl::presentation::Rectangle;
using hl::presentation::TextBox;

// The fixture compares frames painted through the kept picture with frames painted with it
// switched off. The view starts without drawings, so a test can check the empty state before it
// calls AddDrawings.
class DrawingSceneLayerTest : public hl::gui::test::DrawingViewTest {
protected:
    SceneWidget& Widget() { return *m_view.GetSceneWidget(); }

    // Frame and WithoutPicture both paint through RenderOnWindowGrey, so a difference between them
    // comes from the kept picture and not from the backdrop.
    QImage Frame() { return hl::gui::test::RenderOnWindowGrey(Widget()); }
    QImage WithoutPicture()
    {
        return hl::gui::test::RenderWithoutSceneLayer(Widget(), hl::gui::test::RenderOnWindowGrey);
    }

    // A size mismatch is reported by a non-fatal check, and the comparison still runs after it.
    static int Difference(const QImage& a, const QImage& b)
    {
        EXPECT_EQ(a.size(), b.size());
        return hl::gui::test::LargestChannelDifference(a, b);
    }

    // Creates all three drawings in a single edit, then updates the view, because ItemOf finds an
    // item only after the view has been rebuilt.
    void AddDrawings()
    {
        Edit("Drawings", [&] {
            auto& settings = Settings();
            m_rectangle = hl::serialization::Create<Rectangle>(0.551, 0.113, 0.823, 0.347, settings);
            m_polygon = hl::serialization::Create<Polygon>(
                Polygon::Points {{0.2, 0.2}, {0.45, 0.2}, {0.45, 0.45}, {0.2, 0.45}}, settings);
            m_box = hl::serialization::Create<TextBox>("<b>Bold</b> text", 0.651, 0.731, -1, -1, settings);
        });
        m_view.Update();
    }

    // These stay null until AddDrawings has run, so a test must call it before it selects, edits
    // or looks up a drawing.
    Rectangle* m_rectangle = nullptr;
    Polygon* m_polygon = nullptr;
    TextBox* m_box = nullptr;
};

TEST_F(DrawingSceneLayerTest, KeptWhileTheViewHoldsDrawings)
{
    EXPECT_FALSE(Widget().KeepsSceneLayer()) << "nothing drawn";
    AddDrawings();
    EXPECT_TRUE(Widget().KeepsSceneLayer());
    // KeepsSceneLayer holds before any frame is painted, but the picture itself is expected only
    // after two frames.
    Frame();
    Frame();
    EXPECT_TRUE(Widget().HasSceneLayerPicture());
    Edit("Gone", [&] {
        m_rectangle->Destroy();
        m_polygon->Destroy();
        m_box->Destroy();
    });
    // Destroying the objects is not enough for the check below: the view gives up its layer once
    // it is updated.
    m_view.Update();
    EXPECT_FALSE(Widget().KeepsSceneLayer()) << "the last drawing went";
}

TEST_F(DrawingSceneLayerTest, EveryChangeShowsOnTheNextFrameAndKeptFramesAreStraight)
{
    AddDrawings();
    ASSERT_TRUE(Widget().KeepsSceneLayer());
    // The closing edge runs from (0.2, 0.45) up to (0.2, 0.2).
    const auto nearClosingEdge = [&] { return At(Scene(Pixel({0.2, 0.3}) + QPointF(-4.0, 0.0))); };
    // The cases run in order on one view with no reset between them. "lighting again" undoes the
    // dimming, and "the marker going" needs the marker that the case before it brought up.
    const struct {
        const char* what;
        std::function<void()> change;
        bool visible;
    } cases[] = {
        {"dimming", [&] { m_view.DimObjects({m_rectangle}); }, true},
        {"lighting again", [&] { m_view.DimObjects({}); }, true},
        {"selecting, with exclusive-or handles", [&] { m_view.Select({m_polygon}); }, true},
        {"the insert marker of a hovered edge",
            [&] {
                Hover(nearClosingEdge() + QPoint(1, 1));
                Hover(nearClosingEdge());
                // An ASSERT inside a lambda leaves only that lambda, so on failure the loop still
                // goes on to its frame checks.
                ASSERT_GE(ItemOf<PolygonGraphicsItem>(m_polygon)->GetInsertIndex(), 0);
            },
            true},
        {"the marker going", [&] { Hover(At({0.9, 0.9})); }, true},
        {"a text box's text",
            [&] { ItemOf<TextBoxGraphicsItem>(m_box)->GetDocument().setHtml(QStringLiteral("<p>Another</p>")); },
            true},
        {"a hidden drawing", [&] { ItemOf<QGraphicsItem>(m_rectangle)->setVisible(false); }, true},
        {"an edit of a drawing",
            [&] {
                // The case before this one hid the rectangle's item. The change must show all the
                // same, which relies on the Update that follows the edit.
                Edit("Move", [&] { m_rectangle->SetProperty("x2", 0.95); });
                m_view.Update();
            },
            true},
        {"zooming", [&] { m_view.ZoomIn(); }, true},
        {"the background alone", [&] { Widget().SetBackgroundBrush(QColor(250, 240, 200)); }, true},
        {"the widget's size",
            [&] {
                // The frames before and after differ in size here, so Difference would fail its
                // size check; that is why this case is marked as not visible. Processing the
                // events lets the resize reach the widget before the next frame.
                m_view.resize(450, 420);
                QCoreApplication::processEvents();
            },
            false},
    };
    for (const auto& entry : cases) {
        // Two frames make sure a picture exists before the change. Without one the case would
        // prove nothing about a stale picture, so its absence ends the test.
        Frame();
        Frame();
        ASSERT_TRUE(Widget().HasSceneLayerPicture()) << entry.what;
        const QImage before = Frame();
        entry.change();
        const QImage after = Frame();
        if (entry.visible) {
            // Some channel of some pixel must move by more than 40, so a faint rounding difference
            // does not count as the change showing.
            EXPECT_GT(Difference(before, after), 40) << entry.what << " shows";
        }
        // "after" is the first frame since the change, "made" the second and "kept" the third.
        // Comparing the last two exactly shows that painting from the picture again alters no
        // pixel.
        const QImage made = Frame();
        EXPECT_TRUE(Widget().HasSceneLayerPicture()) << entry.what;
        const QImage kept = Frame();
        EXPECT_EQ(made, kept) << entry.what;
        // By now every drawing blits its own image, as it does without the
        // picture.
        EXPECT_EQ(kept, WithoutPicture()) << entry.what;
    }
}

} // namespace
