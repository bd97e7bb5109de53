/*
 * Drives a LocationAxis installed as the horizontal axis of a sample view and checks how it maps
 * scene coordinates to stations of locations and back. The bands come either from Update(), which
 * lays out the current document, or from SetSpans(), which gives hand-made spans whose coordinates
 * can be worked out on paper. The bands share a scene that runs from 0 to 1, and a location may
 * own several bands with others in between. Further tests paint the axis into an image, send it
 * double clicks, and run it on a document without locations.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/UsageBreak.h"
#include "presentation/LocationLayout.h"
#include "presentation/MassHaulViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::domain::Location;
using hl::gui::LocationAxis;

// The members depend on their order: the document exists before the view is built on it, and the
// view takes the manager by reference. They are destroyed in reverse, so the document outlives
// both.
class LocationAxisTest : public ::testing::Test {
protected:
    LocationAxisTest()
        : m_view(m_manager, hl::presentation::MassHaulViewSettings::ClassId(), hl::gui::GraphicalView::SceneFeature)
    {
        // The axis is created on the heap for the view and then installed in it; the fixture keeps
        // a plain pointer and never deletes it.
        m_axis = new LocationAxis(&m_view);
        m_view.SetHorizontalAxis(m_axis);
    }
    // TearDown() runs before the members are destroyed, so the contexts are removed while view,
    // manager and document still exist.
    void TearDown() override { test::RemoveTestContexts(); }

    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    test::SampleGraphicalView m_view;
    LocationAxis* m_axis = nullptr;
};

// A span's parts are tuples of location, start station and end station, so std::get<0> yields the
// location. Coordinate 0.0 is the inclusive start of the first band and therefore gives station 0
// of the road.
TEST_F(LocationAxisTest, AllLocationsLieSideBySideInNameOrder)
{
    m_axis->Update();
    const auto& spans = m_axis->GetSpans();
    ASSERT_EQ(spans.size(), 3U);
    EXPECT_EQ(std::get<0>(spans[0].parts.front()), m_document.GetSample().road);
    EXPECT_EQ(std::get<0>(spans[1].parts.front()), m_document.GetSample().sectionA);
    EXPECT_TRUE(m_axis->HasLocation(*m_document.GetSample().sectionB));
    const auto stations = m_axis->GetStationsAt(0.0);
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_EQ(stations[0].first, m_document.GetSample().road);
    EXPECT_EQ(stations[0].second, 0.0);
}

TEST_F(LocationAxisTest, OutsideTheSpansThereAreNoStations)
{
    m_axis->Update();
    // The right edge is exclusive here: 1.0 ends the last band and yields no station, just like
    // coordinates that lie truly outside.
    for (double coordinate : {1.0, -0.1, 1.5}) {
        EXPECT_TRUE(m_axis->GetStationsAt(coordinate).empty()) << coordinate;
    }
    // With no station to describe, the tooltip keeps its paragraph element but has no text in it.
    EXPECT_EQ(m_axis->MakeToolTip(1.0), "<p style = 'white-space: pre'></p>");
    EXPECT_TRUE(m_axis->MakeToolTip(0.1).contains("<b>Road</b>: "));
}

TEST_F(LocationAxisTest, AStationOnTheBorderOfTwoSpansBelongsToTheLaterAsAStartAndTheEarlierAsAnEnd)
{
    const Location* road = m_document.GetSample().road;
    const Location* side = m_document.GetSample().sectionA;
    hl::presentation::LocationSpans spans(3);
    // A span is its parts followed by its width in the scene, and the widths add up from the left.
    // The road covers 0 to 0.4, the side location 0.4 to 0.6, and the road again 0.6 to 1.0.
    spans[0] = {{{road, 0.0, 400.0}}, 0.4};
    spans[1] = {{{side, 0.0, 500.0}}, 0.2};
    spans[2] = {{{road, 400.0, 1000.0}}, 0.4};
    m_axis->SetSpans(spans);
    const struct {
        double station;
        // Chooses the meaning of a station at a border: true looks for a stretch that ends there,
        // false for one that starts there. Station 400 is both, so it gives 0.4 or 0.6. No stretch
        // of the road ends at 0 or starts at 1000, so those two cases give no coordinate. Inside a
        // band the position is interpolated: 700 is halfway from 400 to 1000, hence 0.6 + 0.5 *
        // 0.4 = 0.8.
        bool endSide;
        std::optional<double> coordinate;
    } cases[] = {
        {400.0, false, 0.6},
        {400.0, true, 0.4},
        {0.0, false, 0.0},
        {0.0, true, std::nullopt},
        {1000.0, true, 1.0},
        {1000.0, false, std::nullopt},
        {700.0, false, 0.8},
    };
    for (const auto& entry : cases) {
        const std::optional<double> coordinate = m_axis->MapStationToScene(*road, entry.station, entry.endSide);
        // Stops the test on a mismatch, so that both optionals are known to hold a value before
        // they are dereferenced below.
        ASSERT_EQ(coordinate.has_value(), entry.coordinate.has_value()) << entry.station;
        if (coordinate) {
            EXPECT_NEAR(*coordinate, *entry.coordinate, 1e-12) << entry.station;
        }
    }
    EXPECT_EQ(m_axis->MapStationToScene(*road, 1500.0, true, nullptr, true), std::optional<double>(1.0))
        << "clamped to the band's end";
    // The side location's band splits the road's full range into two pieces, 0 to 0.4 and 0.6 to
    // 1.0.
    const auto whole = m_axis->MapStationRangeToScene(*road, 0.0, 1000.0);
    ASSERT_EQ(whole.size(), 2U);
    EXPECT_NEAR(whole[0].second, 0.4, 1e-12);
    EXPECT_NEAR(whole[1].first, 0.6, 1e-12);
    // A range given backwards keeps its direction in the order of the pieces and within them: 1000
    // to 400 gives 1.0 to 0.6, then 400 to 200 gives 0.4 to 0.2.
    const auto reversed = m_axis->MapStationRangeToScene(*road, 1000.0, 200.0);
    ASSERT_EQ(reversed.size(), 2U);
    EXPECT_NEAR(reversed[0].first, 1.0, 1e-12) << "runs from a to b";
    EXPECT_NEAR(reversed[1].second, 0.2, 1e-12);
    EXPECT_TRUE(m_axis->MapStationRangeToScene(*road, 100.0, 100.0).empty());
    // The range spans both bands of the road, from the lowest start to the highest end.
    EXPECT_EQ(m_axis->GetStationRange(*road), std::make_optional(std::make_pair(0.0, 1000.0)));
    // The road's two bands differ in density: 400 / 0.4 = 1000 and 600 / 0.4 = 1500 stations per
    // unit. The expected value equals that of the first band.
    EXPECT_NEAR(m_axis->GetStationsPerUnit(*road), 1000.0, 1e-9);
}

TEST_F(LocationAxisTest, ZeroLengthBreaksAreTenPixelBarsAndTicksFollowTheScale)
{
    Location* road = m_document.GetSample().road;
    m_document.Edit("Break", [&] {
        // Start and end are the same station, so drawn to scale this break would have no width at
        // all.
        auto* usageBreak = hl::serialization::Create<hl::domain::UsageBreak>(*road);
        usageBreak->GetProperty("startStation")->SetValue(std::any(500.0));
        usageBreak->GetProperty("endStation")->SetValue(std::any(500.0));
    });
    // With the road active the axis shows that location alone, which is why one column is expected
    // further down.
    m_view.SetActiveLocation(road);
    m_axis->Update();
    m_axis->resize(300, 40);
    m_view.GetSceneWidget()->resize(300, 200);
    // Shows the whole scene width of 1.0 across 300 pixels, the same width as the axis and the
    // image.
    m_view.GetSceneWidget()->SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        m_axis->Paint(painter, image.rect());
    }
    int redColumns = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, 20);
        // Samples the row at half height and counts a column as red by thresholds, not by an exact
        // colour, so blended edge pixels do not decide the result. The limits below leave one
        // column of rounding either way around ten.
        redColumns += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80 ? 1 : 0;
    }
    EXPECT_GE(redColumns, 9);
    EXPECT_LE(redColumns, 11);
    // When 1000 stations fill 300 pixels, a step of 500 puts the ticks 150 pixels apart.
    EXPECT_EQ(hl::gui::FindStationTickStep(300.0, 1000.0), 500.0);
    ASSERT_EQ(m_axis->GetColumns().size(), 1U);

    m_view.resize(600, 300);
    m_view.show();
    QApplication::processEvents();
    test::SaveScreenshot(m_view, QStringLiteral("location-axis-bands"));
}

TEST_F(LocationAxisTest, ADoubleClickOpensTheDialogOfTheActiveLocationButNotOfAllLocations)
{
    std::vector<hl::domain::Object*> opened;
    // The runner is shared by the whole program. Replacing it with a recorder keeps a real dialog
    // from opening, and the returned previous runner is kept for the restore at the end.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [&opened](hl::domain::Object& object, QWidget* /*parent*/) { opened.push_back(&object); });
    m_axis->Update();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_axis, &doubleClick);
    EXPECT_TRUE(opened.empty()) << "all locations have no dialog";
    // No Update() follows the change, so the second double click has to act on the location that
    // is active in the view by then.
    m_view.SetActiveLocation(m_document.GetSample().road);
    QApplication::sendEvent(m_axis, &doubleClick);
    EXPECT_EQ(opened, std::vector<hl::domain::Object*> {m_document.GetSample().road});
    // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches
    // this restore.
    hl::gui::SetObjectDialogRunner(previous);
}

class EmptyLocationAxisTest : public ::testing::Test {
protected:
    // The test makes the fixture's document the current one, so it is unset here before that
    // member is destroyed.
    void TearDown() override { hl::gui::SetCurrentDocument(nullptr); }

    test::DocumentTestAccount m_account;
    hl::gui::Document m_document {QString(), false};
};

// With no location to show, the axis falls back to the invisible root location and gives it
// stations 0 to 100, so the middle of the scene, 0.5, is station 50.
TEST_F(EmptyLocationAxisTest, WithoutLocationsTheRootIsOneBandOfAHundredStations)
{
    hl::gui::SetCurrentDocument(&m_document);
    hl::gui::DocumentViewManager manager;
    test::SampleGraphicalView view(
        manager, hl::presentation::MassHaulViewSettings::ClassId(), hl::gui::GraphicalView::SceneFeature);
    auto* axis = new LocationAxis(&view);
    view.SetHorizontalAxis(axis);
    axis->Update();
    ASSERT_EQ(axis->GetSpans().size(), 1U);
    const auto& [location, start, end] = axis->GetSpans()[0].parts.at(0);
    EXPECT_TRUE(location->IsInvisible());
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 100.0);
    EXPECT_EQ(axis->GetStationsAt(0.5).at(0).second, 50.0);
    // Called inside the test because view and manager are locals here and would be gone by
    // TearDown().
    test::RemoveTestContexts();
}

TEST_F(LocationAxisTest, AStationRangeMapsToTheCutsOfTheBandsItsLocationCovers)
{
    Location* road = m_document.GetSample().road;
    Location* section = m_document.GetSample().sectionA;
    // The road over two touching bands, then after the section over a third.
    hl::presentation::LocationSpans spans(4);
    spans[0] = {{{road, 0.0, 300.0}}, 0.2};
    spans[1] = {{{road, 300.0, 600.0}}, 0.2};
    spans[2] = {{{section, 0.0, 500.0}}, 0.2};
    spans[3] = {{{road, 600.0, 1000.0}}, 0.4};
    m_axis->SetSpans(spans);
    struct Case {
        double a;
        double b;
        // Pairs of scene coordinates in the order of travel from a to b, so both the list and the
        // pairs descend when a is greater than b.
        std::vector<std::pair<double, double>> expected;
    };
    // The road's bands cover 0 to 0.2, 0.2 to 0.4 and 0.6 to 1.0. Station 150 is half of the first
    // band, 0.1, and 450 half of the second, 0.3; as these bands touch, the result is one piece.
    // Station 500 lies two thirds into the second band, 0.2 + 2/3 * 0.2 = 1/3, and 800 halfway
    // into the last, 0.8.
    const Case cases[] = {
        {150.0, 450.0, {{0.1, 0.3}}},                   // across the touching bands: one piece
        {0.0, 1000.0, {{0.0, 0.4}, {0.6, 1.0}}},        // the section's band lies between
        {500.0, 800.0, {{1.0 / 3.0, 0.4}, {0.6, 0.8}}}, // cut at both ends
        {800.0, 500.0, {{0.8, 0.6}, {0.4, 1.0 / 3.0}}}, // from a to b
        {700.0, 900.0, {{0.7, 0.9}}},
        {400.0, 400.0, {}},
    };
    for (const Case& entry : cases) {
        const auto pieces = m_axis->MapStationRangeToScene(*road, entry.a, entry.b);
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(pieces.size(), entry.expected.size()) << entry.a << " to " << entry.b;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].first, entry.expected[i].first, 1e-12) << entry.a << " to " << entry.b;
            EXPECT_NEAR(pieces[i].second, entry.expected[i].second, 1e-12) << entry.a << " to " << entry.b;
        }
    }
    // A new layout replaces what the old one covered.
    m_axis->SetSpans({{{{road, 0.0, 1000.0}}, 1.0}});
    const auto whole = m_axis->MapStationRangeToScene(*road, 0.0, 1000.0);
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_NEAR(whole[0].second, 1.0, 1e-12);
    EXPECT_TRUE(m_axis->MapStationRangeToScene(*section, 0.0, 500.0).empty()) << "no longer on the axis";
}

} // namespace
