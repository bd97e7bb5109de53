/*
 * Exercises the overlay that shows where a dragged floating window would land. Most tests dock or
 * float widgets through the shared fixture, show the overlay on the central container or on a
 * floating window, and feed it global cursor positions through UpdateOverlay. An update picks the
 * target frame, lays the indicator cross around it and derives the drop location and the rubber
 * band from the indicator under the cursor. The cross has to be in place before a position can hit
 * it, so the order of updates matters. The last test checks the indicator images on their own,
 * without an overlay.
 */
#include "DockFixture.h"

#include "dock/Splitter.h"

#include <QLabel>
#include <QRubberBand>

#include <memory>
#include <vector>

namespace hl::dock::testing {
namespace {

using DropIndicatorOverlayTest = DockFixture;
using Location = DropIndicatorOverlay::DropLocation;

TEST_F(DropIndicatorOverlayTest, IsATranslucentToolWindowTwoThirdsOpaque)
{
    DropIndicatorOverlay* overlay = m_central->GetOverlay();
    // The flags are compared as one integer, so an added flag fails the test just as a missing one
    // does.
    EXPECT_EQ(static_cast<int>(overlay->windowFlags()), 0x40C0B);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_DOUBLE_EQ(overlay->windowOpacity(), 2.0 / 3.0);
    EXPECT_EQ(overlay->parentWidget(), m_central);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->GetDropLocation(), DropIndicatorOverlay::LOCATION_NONE);
    // The loop relies on the nine real locations having the values 1 to 9, with LOCATION_NONE
    // outside that range. Renumbering the enum breaks this cast here and in the loops further
    // down.
    for (int location = 1; location <= 9; ++location) {
        EXPECT_EQ(overlay->GetIndicator(static_cast<Location>(location))->size(), QSize(40, 40));
    }
}

TEST_F(DropIndicatorOverlayTest, PlacesTheAreaIndicatorsAndTheCrossAroundTheTargetFrame)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    m_central->GetRootSplitter()->setSizes({390, 390});
    // Pending layout events are run first, because the target frame's geometry is read right after
    // this and must already reflect the new splitter sizes.
    QCoreApplication::processEvents();
    Frame* target = tasks->GetFrame();
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();

    m_central->ShowOverlay(true);
    const QPoint aim = target->mapToGlobal(target->rect().center());
    m_central->UpdateOverlay(window, aim);
    DropIndicatorOverlay* overlay = m_central->GetOverlay();
    EXPECT_EQ(overlay->geometry(), QRect(m_central->mapToGlobal(QPoint()), m_central->size()));
    EXPECT_EQ(overlay->GetTargetFrame(), target);
    const int w = overlay->width();
    const int h = overlay->height();
    // The frame's centre goes through global coordinates because the overlay is a window of its
    // own, so the two widgets share no direct coordinate system.
    const QPoint c = overlay->mapFromGlobal(target->mapToGlobal(target->rect().center()));
    // Positions are top-left corners of 40 pixel indicators. Area indicators keep 10 pixels from
    // the edge, so the right one starts at w - 10 - 40 = w - 50. In the cross the centre one
    // starts at c - 20 and the left one at c - 70, which ends at c - 30 and leaves a 10 pixel gap.
    // The whole cross therefore spans 140 pixels.
    const struct {
        Location location;
        QPoint position;
    } expected[] = {
        {DropIndicatorOverlay::LOCATION_AREA_LEFT, {10, h / 2 - 20}},
        {DropIndicatorOverlay::LOCATION_AREA_RIGHT, {w - 50, h / 2 - 20}},
        {DropIndicatorOverlay::LOCATION_AREA_TOP, {w / 2 - 20, 10}},
        {DropIndicatorOverlay::LOCATION_AREA_BOTTOM, {w / 2 - 20, h - 50}},
        {DropIndicatorOverlay::LOCATION_CENTER, {c.x() - 20, c.y() - 20}},
        {DropIndicatorOverlay::LOCATION_FRAME_LEFT, {c.x() - 70, c.y() - 20}},
        {DropIndicatorOverlay::LOCATION_FRAME_RIGHT, {c.x() + 30, c.y() - 20}},
        {DropIndicatorOverlay::LOCATION_FRAME_TOP, {c.x() - 20, c.y() - 70}},
        {DropIndicatorOverlay::LOCATION_FRAME_BOTTOM, {c.x() - 20, c.y() + 30}},
    };
    for (const auto& indicator : expected) {
        EXPECT_EQ(overlay->GetIndicator(indicator.location)->pos(), indicator.position) << indicator.location;
        EXPECT_TRUE(overlay->GetIndicator(indicator.location)->isVisible()) << indicator.location;
    }
    // Every indicator gives its location, the frame's in front of the area's.
    for (const auto& indicator : expected) {
        // Aiming at the target's centre again restores the cross before the next probe. The probe
        // before it may have been over the other frame, as with the right area indicator, and
        // could have moved the target there.
        m_central->UpdateOverlay(window, aim);
        // Adding half the indicator size, 20 pixels both ways, puts the cursor on the indicator's
        // centre.
        m_central->UpdateOverlay(window, overlay->mapToGlobal(indicator.position + QPoint(20, 20)));
        EXPECT_EQ(overlay->GetDropLocation(), indicator.location);
        EXPECT_TRUE(overlay->GetRubberBand()->isVisible());
    }

    // On the centre indicator the band covers the whole target frame.
    m_central->UpdateOverlay(window, overlay->mapToGlobal(c));
    EXPECT_EQ(overlay->GetRubberBand()->geometry(),
              QRect(overlay->mapFromGlobal(target->mapToGlobal(QPoint())), target->size()));
}

// One edge case for the band test. The name becomes the suffix of the generated test name, and
// dragged is the size given to the floating window before the update. The location has to be one
// of the four area edges, because the switch in the test treats whatever is not left, right or top
// as the bottom edge.
struct BandCase {
    const char* name;
    Location location;
    QSize dragged;
};

class OverlayBandTest : public DockFixture, public ::testing::WithParamInterface<BandCase> {};

// The band on an area edge is as wide (or tall) as the dragged window, at
// most two thirds of the area, and spans the area the other way.
TEST_P(OverlayBandTest, BandFollowsTheDraggedSizeUpToTwoThirds)
{
    const BandCase& band = GetParam();
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();
    window->resize(band.dragged);
    DropIndicatorOverlay* overlay = m_central->GetOverlay();
    m_central->ShowOverlay(true);
    // The centre of the area is in the central frame, which is the area's only frame.
    const QPoint position = overlay->mapToGlobal(overlay->GetIndicator(band.location)->geometry().center());
    m_central->UpdateOverlay(window, position);
    // Asserted, not just expected, since the band's geometry means nothing for this case if the
    // cursor missed the indicator.
    ASSERT_EQ(overlay->GetDropLocation(), band.location);
    const int w = overlay->width();
    const int h = overlay->height();
    // The division is done in floating point and then rounded. For an area 800 pixels wide the cap
    // is 533.33, rounded to 533, so a 2000 pixel window gives 533 while a 120 pixel window keeps
    // its 120.
    const int bandWidth = std::min(band.dragged.width(), static_cast<int>(std::lround(2.0 * w / 3)));
    const int bandHeight = std::min(band.dragged.height(), static_cast<int>(std::lround(2.0 * h / 3)));
    const QRect rect = overlay->GetRubberBand()->geometry();
    switch (band.location) {
    case DropIndicatorOverlay::LOCATION_AREA_LEFT:
        // QRect built from two points includes both corners, so the band covers columns 0 to
        // bandWidth, one more than bandWidth itself. With 120 that is 121 columns.
        EXPECT_EQ(rect, QRect(QPoint(0, 0), QPoint(bandWidth, h - 1)));
        break;
    case DropIndicatorOverlay::LOCATION_AREA_RIGHT:
        // The far corner is the last pixel inside the overlay, w - 1. For w = 800 and a 150 pixel
        // window the band runs from column 649 to 799.
        EXPECT_EQ(rect, QRect(QPoint(w - 1 - bandWidth, 0), QPoint(w - 1, h - 1)));
        break;
    case DropIndicatorOverlay::LOCATION_AREA_TOP:
        EXPECT_EQ(rect, QRect(QPoint(0, 0), QPoint(w - 1, bandHeight)));
        break;
    default:
        EXPECT_EQ(rect, QRect(QPoint(0, h - 1 - bandHeight), QPoint(w - 1, h - 1)));
        break;
    }
}

// The two 2000 pixel cases reach the cap on an area shorter than 3000 pixels in that direction,
// and the small ones cover the path where the dragged size is used as it is. The lambda feeds the
// case names to GoogleTest, which needs them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Edges, OverlayBandTest,
    ::testing::Values(BandCase{"LeftWide", DropIndicatorOverlay::LOCATION_AREA_LEFT, QSize(2000, 200)},
                      BandCase{"LeftNarrow", DropIndicatorOverlay::LOCATION_AREA_LEFT, QSize(120, 200)},
                      BandCase{"RightNarrow", DropIndicatorOverlay::LOCATION_AREA_RIGHT, QSize(150, 100)},
                      BandCase{"TopTall", DropIndicatorOverlay::LOCATION_AREA_TOP, QSize(200, 2000)},
                      BandCase{"BottomLow", DropIndicatorOverlay::LOCATION_AREA_BOTTOM, QSize(200, 90)}),
    [](const auto& info) { return std::string(info.param.name); });

// With one frame, docking at the area's edge and at the frame's edge would give the same result,
// so the cross alone stays visible. The cross is still placed from the frame's centre, not the
// window's, as the frame need not fill the window.
TEST_F(DropIndicatorOverlayTest, OverASingleFrameTheAreaIndicatorsHide)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();
    window->setGeometry(100, 100, 400, 300);
    DockWidget* dragged = Make(QStringLiteral("Dragged"));
    dragged->show();
    window->ShowOverlay(true);
    // The point is the centre of the window's geometry: 100 + 400 / 2 = 300 and 100 + 300 / 2 =
    // 250.
    window->UpdateOverlay(dragged->GetFrame()->GetFloatingWindow(), QPoint(300, 250));
    DropIndicatorOverlay* overlay = window->GetOverlay();
    EXPECT_EQ(overlay->GetTargetFrame(), chart->GetFrame());
    EXPECT_FALSE(overlay->GetIndicator(DropIndicatorOverlay::LOCATION_AREA_LEFT)->isVisible());
    EXPECT_TRUE(overlay->GetIndicator(DropIndicatorOverlay::LOCATION_CENTER)->isVisible());
    const QPoint c = overlay->mapFromGlobal(chart->GetFrame()->mapToGlobal(chart->GetFrame()->rect().center()));
    EXPECT_EQ(overlay->GetIndicator(DropIndicatorOverlay::LOCATION_CENTER)->pos(), c - QPoint(20, 20));
    // A target frame destroyed before the release reads back as null.
    delete chart->GetFrame();
    // The dock widget outlives its deleted frame, so it can still be asked for its state.
    EXPECT_TRUE(chart->IsClosed());
    EXPECT_EQ(overlay->GetTargetFrame(), nullptr);
}

// Without a compositor a translucent window turns the whole drop area black:
// the overlay is then an opaque window cut to what it shows.
TEST_F(DropIndicatorOverlayTest, WithoutTranslucencyTheOverlayIsCutToItsIndicatorsAndBandOutline)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    m_central->GetRootSplitter()->setSizes({390, 390});
    QCoreApplication::processEvents();
    Frame* target = tasks->GetFrame();
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();

    // The override is in force just while the overlay is constructed. The overlay keeps the choice
    // it made then, as IsMasked shows after the reset, and the reset keeps the override from
    // leaking into other tests.
    DropIndicatorOverlay::SetTranslucencyAvailable(false);
    // This overlay is separate from the container's own one. It goes out of scope before the
    // fixture takes down its parent, and a destroyed QObject leaves its parent's child list, so it
    // is deleted once.
    auto overlay = std::make_unique<DropIndicatorOverlay>(m_central);
    DropIndicatorOverlay::SetTranslucencyAvailable(std::nullopt);
    EXPECT_TRUE(overlay->IsMasked());
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_DOUBLE_EQ(overlay->windowOpacity(), 1.0);
    overlay->show();
    const QPoint c = overlay->mapFromGlobal(target->mapToGlobal(target->rect().center()));
    // The first update lays the cross around the target frame.
    overlay->UpdateDropLocation(window, target, overlay->mapToGlobal(c));
    // The same point now lies on the centre indicator, which the call before placed there.
    overlay->UpdateDropLocation(window, target, overlay->mapToGlobal(c));
    ASSERT_EQ(overlay->GetDropLocation(), DropIndicatorOverlay::LOCATION_CENTER);
    const QRegion mask = overlay->mask();
    for (int location = 1; location <= 9; ++location) {
        const QLabel* indicator = overlay->GetIndicator(static_cast<Location>(location));
        if (indicator->isVisible()) {
            EXPECT_TRUE(mask.contains(indicator->geometry())) << location;
        }
    }
    const QRect band = overlay->GetRubberBand()->geometry();
    EXPECT_TRUE(mask.contains(band.topLeft()));
    // QRect::bottom() is the last row inside the rectangle, so this point lies on the outline's
    // lower side.
    EXPECT_TRUE(mask.contains(QPoint(band.center().x(), band.bottom())));
    // The arms of the cross reach 70 pixels out but are just 20 pixels to either side of the
    // centre lines. A point 60 pixels off both ways lies between the arms, and inside the outline
    // as long as the frame is large enough.
    EXPECT_FALSE(mask.contains(band.center() + QPoint(60, 60))) << "the frame's contents stay seen";
    // Off every indicator only the indicators are left.
    overlay->UpdateDropLocation(window, target, overlay->mapToGlobal(QPoint(c.x(), 5)));
    // At y = 5 the cursor is above the top area indicator, which starts at y = 10, and far above
    // the cross.
    EXPECT_EQ(overlay->GetDropLocation(), DropIndicatorOverlay::LOCATION_NONE);
    EXPECT_FALSE(overlay->mask().contains(QPoint(c.x(), 5)));

    EXPECT_TRUE(m_central->GetOverlay()->testAttribute(Qt::WA_TranslucentBackground))
        << "a platform that draws translucency keeps the translucent overlay";
}

// The cross needs 140 pixels. In a 90 pixel frame at the left edge, with its centre near x = 45,
// the centre indicator covers about 25 to 64 and the left area indicator 10 to 49. They would
// overlap, so the area indicator is hidden. The right one is far enough away to stay.
TEST_F(DropIndicatorOverlayTest, InAFrameNarrowerThanTheCrossTheAreaIndicatorsGiveWay)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    m_central->GetRootSplitter()->setSizes({90, 690});
    QCoreApplication::processEvents();
    Frame* target = tasks->GetFrame();
    // The splitter may not grant exactly 90 pixels because of minimum sizes, so the precondition
    // is checked before the overlap is.
    ASSERT_LT(target->width(), 150);
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();
    m_central->ShowOverlay(true);
    m_central->UpdateOverlay(window, target->mapToGlobal(target->rect().center()));
    DropIndicatorOverlay* overlay = m_central->GetOverlay();
    ASSERT_EQ(overlay->GetTargetFrame(), target);
    // Holds the visible indicators seen so far. Comparing a new one with these covers each pair
    // once.
    std::vector<QRect> shown;
    for (int location = 1; location <= 9; ++location) {
        const QLabel* indicator = overlay->GetIndicator(static_cast<Location>(location));
        if (indicator->isVisible()) {
            for (const QRect& other : shown) {
                EXPECT_FALSE(indicator->geometry().intersects(other)) << location;
            }
            shown.push_back(indicator->geometry());
        }
    }
    EXPECT_TRUE(overlay->GetIndicator(DropIndicatorOverlay::LOCATION_FRAME_LEFT)->isVisible());
    EXPECT_FALSE(overlay->GetIndicator(DropIndicatorOverlay::LOCATION_AREA_LEFT)->isVisible());
    EXPECT_TRUE(overlay->GetIndicator(DropIndicatorOverlay::LOCATION_AREA_RIGHT)->isVisible());
}

TEST(CreatePixmapTest, DrawsNineImagesAndRefusesNone)
{
    QWidget widget;
    // LOCATION_NONE has no image, so asking for one must break an invariant and not return an
    // empty pixmap.
    ExpectBrokenInvariant([&] { CreatePixmap(widget, DropIndicatorOverlay::LOCATION_NONE); }, "false");
    const QColor highlight = widget.palette().color(QPalette::Highlight);
    const QColor base = widget.palette().color(QPalette::Base);
    // In each image, kept is a point that must have the highlight colour and cut one that must
    // not. For the left area image, x = 8 in row 20 is highlighted and x = 31 is not, so a
    // mirrored image would fail.
    const struct {
        Location location;
        QPoint kept;
        QPoint cut;
    } cases[] = {
        {DropIndicatorOverlay::LOCATION_AREA_LEFT, {8, 20}, {31, 20}},
        {DropIndicatorOverlay::LOCATION_FRAME_RIGHT, {31, 20}, {8, 20}},
        {DropIndicatorOverlay::LOCATION_AREA_TOP, {20, 8}, {20, 31}},
        {DropIndicatorOverlay::LOCATION_FRAME_BOTTOM, {20, 31}, {20, 9}},
    };
    for (const auto& pixmapCase : cases) {
        const QImage image = CreatePixmap(widget, pixmapCase.location).toImage();
        EXPECT_EQ(image.size(), QSize(40, 40));
        EXPECT_EQ(image.pixelColor(pixmapCase.kept), highlight) << pixmapCase.location;
        EXPECT_NE(image.pixelColor(pixmapCase.cut), highlight) << pixmapCase.location;
    }
    const QImage centre = CreatePixmap(widget, DropIndicatorOverlay::LOCATION_CENTER).toImage();
    EXPECT_EQ(centre.pixelColor(20, 20), base);
    // The centre image is highlighted around a middle in the base colour. Its point at x = 31 is
    // the one that must stay unhighlighted in the left area image.
    EXPECT_EQ(centre.pixelColor(31, 20), highlight);
}

} // namespace
} // namespace hl::dock::testing
