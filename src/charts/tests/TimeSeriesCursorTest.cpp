/*
 * Hovers over a chart in a 400 x 300 view and checks the tool tip's HTML, the highlighted series
 * and the painted pixels. The hover tests send the pointer through HoverTo, so the cursor mode of
 * the chart decides what is listed; the direct tests call MakeToolTip themselves on a chart that
 * is laid out but not shown. One helper picks a series' row out of the HTML, and a second decodes
 * the swatch image in such a row. The last test checks the swatch text alone, without a chart.
 */
#include "ChartTestView.h"

#include "charts/SwatchCache.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "charts/TimeSeriesCursor.h"
#include "charts/ToolTip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>

namespace hl::charts::testing {
namespace {

// The table row of the tool tip that names `name`, or the empty text.
QString FindToolTipRow(const QString& html, const QString& name)
{
    // Each piece runs from behind one row tag to the next. The whole cell is compared, closing tag
    // included, so asking for "Truck 1" does not find "Truck 10"; the second pattern finds the
    // name when its row is the bold one.
    for (const QString& row : html.split(QStringLiteral("<tr>"))) {
        if (row.contains(QStringLiteral("<td>%1</td>").arg(name)) ||
            row.contains(QStringLiteral("<td><b>%1</b></td>").arg(name))) {
            return row;
        }
    }
    return QString();
}

// The swatch image of a tool-tip row; null when the row has none.
QImage DecodeToolTipSwatch(const QString& row)
{
    // The captured text ends at the apostrophe that closes the attribute. The space behind the
    // comma is part of the pattern: without it no image is found.
    static const QRegularExpression image(QStringLiteral("data:image/png;base64, ([^']*)'"));
    const QRegularExpressionMatch match = image.match(row);
    if (!match.hasMatch()) {
        return QImage();
    }
    // Bytes that are not a PNG give a null image as well, and its size of 0 x 0 fails the callers'
    // size checks.
    return QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1()), "PNG");
}

// Three trucks, each a constant over x 0.1 to 0.9: Truck 10 at 1, Truck 2 at
// 2 and truck 3 at 3, so that the chart is 3 high and a value v lies at
// view row 300 - 100 v.
class ChartHoverTest : public ChartViewFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already add series to its chart.
        ChartViewFixture::SetUp();
        const std::pair<const char*, QColor> trucks[] = {
            {"Truck 10", QColor(200, 0, 0)}, {"Truck 2", QColor(0, 150, 0)}, {"truck 3", QColor(0, 0, 200)}};
        double value = 1.0;
        for (const auto& [name, color] : trucks) {
            auto series = MakeChartTestSeries(QString::fromLatin1(name), color, {});
            for (int i = 1; i <= 9; ++i) {
                series->SetPoint(QPointF(i / 10.0, value));
            }
            m_trucks.push_back(Add(std::move(series)));
            value += 1.0;
        }
        m_chart->SetCursorMode(TimeSeriesCursor::AllSeries);
    }

    QString GetToolTipHtml() const { return m_chart->GetCursor()->GetToolTip()->GetHtml(); }

    // In the order of adding: index 0 is Truck 10, 1 is Truck 2 and 2 is truck 3. The rows of the
    // tool tip have another order.
    std::vector<TimeSeries*> m_trucks;
};

TEST_F(ChartHoverTest, MovesListTheSeriesAndMarkTheNearestWithinThirtyPixels)
{
    ShowView();
    const QPoint truck2 = ToView(QPointF(0.5, 1.0 - 2.0 / 3.0));
    ASSERT_EQ(truck2, QPoint(200, 100));
    // Three pixels below the line's centre: white while only the line is drawn, covered once the
    // disc is there.
    const QPoint discPixel = truck2 + QPoint(0, 3);
    EXPECT_EQ(m_view->grab().toImage().pixelColor(discPixel), QColor(Qt::white));

    // The pointer is at (206, 112), about 13 pixels from the point at (200, 100). Its x of 0.515
    // snaps to the data point at 0.5, which the heading shows.
    HoverTo(truck2 + QPoint(6, 12));
    ASSERT_TRUE(m_chart->GetCursor()->IsShown());
    QString html = GetToolTipHtml();
    EXPECT_THAT(html.toStdString(), ::testing::StartsWith("<table><tr><td colspan='3'>0.5</td></tr>"));
    // The rows follow the names with numbers read as numbers and case ignored: 2, 3, 10. Plain
    // text order would put Truck 10 first, as would the order of adding, and ordering by value
    // would put Truck 2 in the middle.
    const int truck2At = html.indexOf(QStringLiteral("Truck 2"));
    const int truck3At = html.indexOf(QStringLiteral("truck 3"));
    const int truck10At = html.indexOf(QStringLiteral("Truck 10"));
    EXPECT_LT(truck2At, truck3At);
    EXPECT_LT(truck3At, truck10At);
    EXPECT_THAT(FindToolTipRow(html, QStringLiteral("Truck 2")).toStdString(),
                ::testing::HasSubstr("<td><b>Truck 2</b></td><td align='right'><b>2</b></td>"));
    // One bold name and one bold value, hence exactly one highlighted row.
    EXPECT_EQ(html.count(QStringLiteral("<b>")), 2);
    EXPECT_EQ(m_trucks[1]->GetReferenceValue(), std::optional<double>(0.5));
    EXPECT_EQ(m_trucks[0]->GetReferenceValue(), std::nullopt);
    EXPECT_EQ(m_trucks[2]->GetReferenceValue(), std::nullopt);
    const QImage near = m_view->grab().toImage();
    EXPECT_NE(near.pixelColor(discPixel), QColor(Qt::white));
    SaveChartScreenshot(near, QStringLiteral("charts-hover-near"));

    // Farther than 30 pixels: every row, none bold, no disc.
    HoverTo(truck2 + QPoint(6, 40));
    html = GetToolTipHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    for (const TimeSeries* truck : m_trucks) {
        EXPECT_FALSE(FindToolTipRow(html, truck->GetName()).isEmpty()) << truck->GetName().toStdString();
        EXPECT_EQ(truck->GetReferenceValue(), std::nullopt);
    }
    EXPECT_EQ(m_view->grab().toImage().pixelColor(discPixel), QColor(Qt::white));

    // Only the nearest row: none when it is far, the bold one when near.
    m_chart->SetCursorMode(TimeSeriesCursor::NearestOnly);
    // Column 207 instead of 206 still snaps to 0.5, but is a new pointer position after the last
    // hover.
    HoverTo(truck2 + QPoint(7, 40));
    EXPECT_TRUE(GetToolTipHtml().isEmpty());
    HoverTo(truck2 + QPoint(7, 12));
    html = GetToolTipHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Truck 2</b>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Truck 10")));
    EXPECT_FALSE(html.contains(QStringLiteral("truck 3")));

    // The cross hair alone: the tool tip and the highlights stay.
    m_chart->SetCursorMode(TimeSeriesCursor::CrossHairOnly);
    // The pointer is at (82, 2), two rows below the line of truck 3. The other modes would mark
    // that series, so the old HTML and the old reference value show that this mode leaves them
    // alone.
    HoverTo(ToView(QPointF(0.2, 1.0 - 3.0 / 3.0)) + QPoint(2, 2));
    EXPECT_EQ(GetToolTipHtml(), html);
    EXPECT_EQ(m_trucks[1]->GetReferenceValue(), std::optional<double>(0.5));
    EXPECT_EQ(m_trucks[2]->GetReferenceValue(), std::nullopt);
    EXPECT_TRUE(m_chart->GetCursor()->IsShown());
}

TEST_F(ChartHoverTest, ToolTipFlipsAwayFromTheRightAndBottomEdges)
{
    ShowView();
    struct FlipCase {
        QPoint pointer;
        bool left;
        bool above;
        const char* screenshot;
    };
    // The box lies 10 pixels off the pointer. At x 385 that leaves 5 of the 400 columns, and at y
    // 285 it leaves 5 of the 300 rows, so the box has to change sides there; at 60 there is room
    // both ways.
    for (const FlipCase& flip : {FlipCase{{60, 60}, false, false, "charts-tooltip-right-below"},
                                 FlipCase{{385, 60}, true, false, "charts-tooltip-left-below"},
                                 FlipCase{{60, 285}, false, true, "charts-tooltip-right-above"},
                                 FlipCase{{385, 285}, true, true, "charts-tooltip-left-above"}}) {
        HoverTo(flip.pointer);
        ASSERT_FALSE(GetToolTipHtml().isEmpty());
        // The grab paints the view with the tool tip at its new place; the box is read after that.
        const QImage image = m_view->grab().toImage();
        ASSERT_EQ(image.size(), QSize(viewWidth, viewHeight));
        SaveChartScreenshot(image, QString::fromLatin1(flip.screenshot));
        const QRectF box = m_chart->GetCursor()->GetToolTip()->GetLastBox();
        const QPointF pointer(flip.pointer);
        if (flip.left) {
            EXPECT_DOUBLE_EQ(box.right(), pointer.x() - 10.0) << flip.screenshot;
        } else {
            EXPECT_DOUBLE_EQ(box.left(), pointer.x() + 10.0) << flip.screenshot;
        }
        if (flip.above) {
            EXPECT_DOUBLE_EQ(box.bottom(), pointer.y() - 10.0) << flip.screenshot;
        } else {
            EXPECT_DOUBLE_EQ(box.top(), pointer.y() + 10.0) << flip.screenshot;
        }
    }
}

// The tool tip built directly, for a chart laid out in a 400 x 300 view.
class ChartToolTipTest : public ChartViewFixture {
protected:
    QString Make(const QPointF& pointer, bool showAll = true)
    {
        // No view is shown here, so the geometry is brought up to date by hand. The pointer is
        // given in chart units from 0 to 1, and the scale turns them into pixels: (0.5, 0.5) is
        // (200, 150).
        m_chart->UpdateGeometry();
        return m_chart->GetCursor()->MakeToolTip(pointer, QTransform::fromScale(viewWidth, viewHeight), *m_chart,
                                                 showAll);
    }
};

TEST_F(ChartToolTipTest, SwatchShowsTheLineElseTheBand)
{
    auto line = MakeChartTestSeries(QStringLiteral("Line"), QColor(200, 0, 0), {{0.2, 1.0}, {0.8, 1.0}});
    auto band = MakeChartTestSeries(QStringLiteral("Band"), QColor(0, 0, 200), {{0.2, 1.0}, {0.8, 1.0}});
    band->SetPen(QPen(Qt::NoPen));
    band->SetFillOpacity(1.0);
    // A pen of no style draws nothing, whatever its colour.
    band->SetColor(QColor(0, 0, 200));
    auto neither = MakeChartTestSeries(QStringLiteral("Neither"), QColor(0, 200, 0), {{0.2, 1.0}, {0.8, 1.0}});
    // With neither pen nor brush there is nothing to draw, so the row stays but has no image.
    neither->SetPen(QPen(Qt::NoPen));
    neither->SetBrush(Qt::NoBrush);
    Add(std::move(line));
    Add(std::move(band));
    Add(std::move(neither));
    const QString html = Make(QPointF(0.5, 0.5));

    const QImage lineSwatch = DecodeToolTipSwatch(FindToolTipRow(html, QStringLiteral("Line")));
    ASSERT_EQ(lineSwatch.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(lineSwatch.pixel(8, 0)), 0);
    EXPECT_EQ(qAlpha(lineSwatch.pixel(8, 15)), 0);
    // The middle of 16 rows falls between rows 7 and 8, so paint in either one is enough.
    EXPECT_GT(qAlpha(lineSwatch.pixel(8, 8)) + qAlpha(lineSwatch.pixel(8, 7)), 0);

    const QImage bandSwatch = DecodeToolTipSwatch(FindToolTipRow(html, QStringLiteral("Band")));
    ASSERT_EQ(bandSwatch.size(), QSize(16, 16));
    // The fill has to reach all four corners: the swatch is a full square, without a margin or a
    // frame.
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15), QPoint(8, 8)}) {
        EXPECT_EQ(bandSwatch.pixelColor(corner), QColor(0, 0, 200)) << corner.x() << "," << corner.y();
    }

    const QString neitherRow = FindToolTipRow(html, QStringLiteral("Neither"));
    ASSERT_FALSE(neitherRow.isEmpty());
    EXPECT_FALSE(neitherRow.contains(QStringLiteral("<img")));
}

TEST_F(ChartToolTipTest, NamesAreTextNotMarkup)
{
    Add(MakeChartTestSeries(QStringLiteral("<img src='x'>Cut & fill</td>"), Qt::red, {{0.2, 1.0}, {0.8, 1.0}}));
    const QString html = Make(QPointF(0.5, 0.5));
    // The apostrophe may be escaped or left as it is, since both read as text here; the angle
    // brackets and the ampersand must be escaped.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;img src=&#x27;x&#x27;&gt;Cut &amp; fill&lt;/td&gt;")) ||
                html.contains(QStringLiteral("&lt;img src='x'&gt;Cut &amp; fill&lt;/td&gt;")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<img src='x'>")));
    // One cell for the heading and three for the row: swatch, name and value. The closing tag
    // inside the name would make a fifth if it were not escaped.
    EXPECT_EQ(html.count(QStringLiteral("</td>")), 4);
}

TEST_F(ChartToolTipTest, SeriesWithoutPointsIsLeftOut)
{
    // Empty series stand before and after the one with points, so neither the first nor the last
    // place may depend on having data. Asking an empty series for its nearest point throws, hence
    // the check that nothing is thrown.
    Add(MakeChartTestSeries(QStringLiteral("Empty"), Qt::red, {}));
    Add(MakeChartTestSeries(QStringLiteral("Cut"), Qt::blue, {{0.2, 1.0}, {0.8, 1.0}}));
    Add(MakeChartTestSeries(QStringLiteral("Also empty"), Qt::green, {}));
    QString html;
    ASSERT_NO_THROW(html = Make(QPointF(0.5, 0.5)));
    EXPECT_TRUE(html.contains(QStringLiteral("Cut")));
    // The shortened word matches both "Empty" and "Also empty".
    EXPECT_FALSE(html.contains(QStringLiteral("mpty")));
}

TEST_F(ChartToolTipTest, NoSeriesNearestLeftOfEveryFirstPoint)
{
    for (const char* name : {"Dozer", "Grader"}) {
        auto series = MakeChartTestSeries(QString::fromLatin1(name), Qt::red, {{0.4, 1.0}, {0.8, 2.0}});
        // Filling from the previous point gives no value at x 0.2, as the first point is at 0.4.
        // Both series are in this state, so there is no nearest one to take the heading from.
        series->SetFill(utils::Fill::Previous);
        series->SetHoverByValue(true);
        Add(std::move(series));
    }
    const QString html = Make(QPointF(0.2, 0.5));
    EXPECT_THAT(html.toStdString(), ::testing::StartsWith("<table><tr><td colspan='3'>0</td></tr>"));
    EXPECT_THAT(FindToolTipRow(html, QStringLiteral("Dozer")).toStdString(),
                ::testing::HasSubstr("<td>Dozer</td><td align='right'></td>"));
    // With only the nearest row wanted and no series nearest, the text is empty.
    EXPECT_EQ(Make(QPointF(0.2, 0.5), false), QString());
}

TEST(SwatchCacheTest, SameLookGivesTheSameText)
{
    SwatchCache cache;
    const QString red = cache.GetPngBase64(QPen(Qt::red), QBrush(Qt::blue));
    // The look is the pen and the brush together: a second call with equal ones gives equal text,
    // another pen colour gives other text, and a look that draws nothing gives none.
    EXPECT_FALSE(red.isEmpty());
    EXPECT_EQ(cache.GetPngBase64(QPen(Qt::red), QBrush(Qt::blue)), red);
    EXPECT_NE(cache.GetPngBase64(QPen(Qt::green), QBrush(Qt::blue)), red);
    EXPECT_TRUE(cache.GetPngBase64(QPen(Qt::NoPen), QBrush(Qt::NoBrush)).isEmpty());
}

} // namespace
} // namespace hl::charts::testing
