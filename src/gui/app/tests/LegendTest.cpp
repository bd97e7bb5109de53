/*
 * Checks how a graphical view fills its legend, how the legend shows and prints its entries, and
 * also the default time rectangle and the opacity of highlighted items. LegendTestView supplies
 * entries through MakeLegendItems, Update puts them into the legend as actions, and Print paints
 * them into an image that is then searched by colour. The fixture holds the sample document and
 * view manager, which need the application to exist first. The symbol tests run without the
 * fixture and start the application themselves.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/GraphicsObjectItem.h"
#include "gui/graphics/Legend.h"
#include "gui/graphics/SceneWidget.h"

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "domain/Project.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/ViewSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPainter>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;
using hl::gui::Legend;

// Whether any pixel of the image is mostly of the colour's hue.
bool HasPixelsLike(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The tolerance absorbs antialiasing and is taken per channel: for pure red, a pixel
            // of (230, 30, 30) matches, while (255, 60, 60) does not, nor does white.
            if (std::abs(pixel.red() - color.red()) < 40 && std::abs(pixel.green() - color.green()) < 40
                && std::abs(pixel.blue() - color.blue()) < 40) {
                return true;
            }
        }
    }
    return false;
}

// Prints onto white paper with a margin of 10 pixels on each side, so colours found in the result
// come from the legend.
QImage PrintLegend(const Legend& legend)
{
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    legend.Print(painter, QRectF(10, 10, 280, 180));
    painter.end();
    return image;
}

class LegendTest : public ::testing::Test {
protected:
    // Runs while m_document and m_manager still exist, as gtest calls TearDown before it destroys
    // the fixture.
    void TearDown() override { test::RemoveTestContexts(); }

    // The comma expression runs the setup for its effect and yields true. It stands first because
    // members are initialised in declaration order, and the document and manager below come after
    // the application.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
};

// A map view with a legend of the dependency lines.
class LegendTestView : public test::SampleGraphicalView {
public:
    using SampleGraphicalView::SampleGraphicalView;
    Legend::Items MakeLegendItems() const override { return hl::gui::MakeDependencyLegendItems(); }
};

TEST_F(LegendTest, TheViewRefillsItsLegendWithOneActionPerEntry)
{
    LegendTestView view(m_manager, hl::presentation::MapViewSettings::ClassId(),
        GraphicalView::SceneFeature | GraphicalView::LegendFeature);
    view.resize(600, 300);
    // Updating twice shows that a refill replaces the entries; appending would leave six actions,
    // not three.
    view.Update();
    view.Update();
    Legend* legend = view.GetLegend();
    ASSERT_TRUE(legend);
    QStringList texts;
    for (const QAction* action : legend->actions()) {
        texts.push_back(action->text());
        EXPECT_FALSE(action->icon().isNull());
    }
    EXPECT_EQ(texts, (QStringList {"Hard dependency", "Material dependency", "Soft dependency"}));
    legend->SetItems(legend->GetItems());
    EXPECT_EQ(legend->actions().size(), 3);
    view.show();
    test::SaveScreenshot(*legend, QStringLiteral("legend"));
}

TEST_F(LegendTest, MarkupPrintsAsMarkupAndShowsAsText)
{
    LegendTestView view(m_manager, hl::presentation::MapViewSettings::ClassId(),
        GraphicalView::SceneFeature | GraphicalView::LegendFeature);
    // Update is left out, as it fills the legend from MakeLegendItems and would replace the entry
    // set below.
    Legend& legend = *view.GetLegend();
    const QString markup = QStringLiteral("<span style='background-color:#ff0000'>Red MARKED text</span>");
    legend.SetItems({{QBrush(Qt::blue), markup}});
    ASSERT_EQ(legend.actions().size(), 1);
    EXPECT_EQ(legend.actions().front()->text(), markup);
    // Red comes from the background of the span: printed as plain characters, the markup would
    // leave no red in the image.
    EXPECT_TRUE(HasPixelsLike(PrintLegend(legend), Qt::red)) << "the markup is interpreted";
    EXPECT_TRUE(HasPixelsLike(PrintLegend(legend), Qt::blue)) << "the brush symbol";

    legend.SetItems({});
    EXPECT_TRUE(legend.actions().empty());
    const QImage blank = PrintLegend(legend);
    EXPECT_FALSE(HasPixelsLike(blank, Qt::black)) << "an empty legend page stays blank";
}

TEST(LegendSymbols, BrushesFillASquareAndPensDrawALine)
{
    test::EnsureShellTestApplication();
    const QImage brush = hl::gui::MakeBrushSymbol(QBrush(Qt::green)).toImage();
    ASSERT_EQ(brush.size(), QSize(16, 16));
    // The centre has the brush colour and the leftmost column the black border, so the fill stops
    // short of the edge.
    EXPECT_EQ(brush.pixelColor(8, 8), QColor(Qt::green));
    EXPECT_EQ(brush.pixelColor(0, 8), QColor(Qt::black));
    const QImage pen = hl::gui::MakePenSymbol(QPen(Qt::red, 2)).toImage();
    // The line runs through the middle of the symbol, and row 1 lies well clear of its 2 pixels.
    EXPECT_EQ(pen.pixelColor(8, 8).red(), 255);
    EXPECT_EQ(pen.pixelColor(8, 1).alpha(), 0) << "transparent around the line";
}

TEST(LegendSymbols, ChartSeriesShowTheirLineElseTheirFillInOrder)
{
    test::EnsureShellTestApplication();
    const QPen dashed(QBrush(Qt::blue), 3, Qt::DashLine);
    const QBrush hatched(Qt::darkGreen, Qt::BDiagPattern);
    // The four combinations of pen and brush. A pen wins, else the brush is taken, else the series
    // is skipped, so series 0, 1 and 3 become items 0, 1 and 2.
    const struct {
        QString name;
        QPen pen;
        QBrush brush;
    } series[] = {
        {"Line and fill", dashed, hatched},
        {"Fill only", QPen(Qt::NoPen), hatched},
        {"Neither", QPen(Qt::NoPen), QBrush(Qt::NoBrush)},
        {"Line only", dashed, QBrush(Qt::NoBrush)},
    };
    hl::charts::TimeSeriesChart chart;
    for (const auto& entry : series) {
        auto added = std::make_unique<hl::charts::TimeSeries>();
        added->SetName(entry.name);
        added->SetPen(entry.pen);
        added->SetBrush(entry.brush);
        chart.AddSeries(std::move(added));
    }

    const Legend::Items items = hl::gui::MakeSeriesLegendItems(chart);
    ASSERT_EQ(items.size(), 3U) << "the series with neither line nor fill has no entry";
    EXPECT_EQ(items[0].text, "Line and fill");
    ASSERT_TRUE(std::holds_alternative<QPen>(items[0].symbol)) << "the line wins over the fill";
    EXPECT_EQ(std::get<QPen>(items[0].symbol), dashed);
    EXPECT_EQ(items[1].text, "Fill only");
    ASSERT_TRUE(std::holds_alternative<QBrush>(items[1].symbol));
    EXPECT_EQ(std::get<QBrush>(items[1].symbol), hatched);
    EXPECT_EQ(items[2].text, "Line only");
    ASSERT_TRUE(std::holds_alternative<QPen>(items[2].symbol));
    EXPECT_EQ(std::get<QPen>(items[2].symbol), dashed);

    EXPECT_TRUE(hl::gui::MakeSeriesLegendItems(hl::charts::TimeSeriesChart()).empty());
}

TEST_F(LegendTest, AProjectWithoutLengthGetsAYearWithMargins)
{
    test::SampleGraphicalView view(m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature);
    hl::gui::CalendarAxis axis(&view);
    // A new project: no task has times, so it finishes where it starts.
    hl::gui::Document empty(QString(), false);
    // MakeDefaultTimeRect gets no document as an argument, so the empty one is made current for
    // the call.
    hl::gui::SetCurrentDocument(&empty);
    const hl::domain::Project& project = *empty.GetProject();
    ASSERT_EQ(project.finishTime(), project.startTime());
    hl::date::Date yearLater = project.startTime();
    yearLater.AddYears(1);
    const double x0 = axis.MapToScene(project.startTime());
    const double x1 = axis.MapToScene(yearLater);
    // The margin is a share of the year and is added on both sides: with a ratio of 0.1 the
    // rectangle would be 1.2 years wide.
    const double margin = axis.GetMarginRatio() * (x1 - x0);
    const QRectF rect = hl::gui::MakeDefaultTimeRect(axis, 2.0, 5.0);
    // Put back before the empty document goes out of scope, so that it does not stay current after
    // its end.
    hl::gui::SetCurrentDocument(&m_document.GetDocument());
    EXPECT_NEAR(rect.left(), x0 - margin, 1e-12);
    EXPECT_NEAR(rect.right(), x1 + margin, 1e-12);
    EXPECT_EQ(rect.top(), 2.0);
    EXPECT_EQ(rect.bottom(), 5.0);
}

TEST_F(LegendTest, HighlightAndDimSetTheOpacityOfItems)
{
    test::SampleItemMakers makers;
    test::SampleGraphicalView view(m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature);
    auto& settings = *static_cast<hl::presentation::ViewSettings*>(view.GetViewSettings());
    hl::presentation::Polygon* first = nullptr;
    hl::presentation::Polygon* second = nullptr;
    m_document.Edit(QStringLiteral("Squares"), [&] {
        using Points = hl::presentation::Polygon::Points;
        first = hl::serialization::Create<hl::presentation::Polygon>(
            Points {{0.1, 0.1}, {0.2, 0.1}, {0.2, 0.2}}, settings);
        second = hl::serialization::Create<hl::presentation::Polygon>(
            Points {{0.5, 0.5}, {0.6, 0.5}, {0.6, 0.6}}, settings);
    });
    view.Update();
    // An item without an opacity effect counts as fully opaque. The item is looked up on each call
    // and must exist, hence the Update above.
    const auto opacity = [&view](const hl::domain::Object* object) {
        const auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(view.FindItem(object)->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    struct OpacityCase {
        const char* name;
        std::function<void()> apply;
        double first;
        double second;
    };
    // The cases run in turn on the same view, so each one also has to undo the one before: "dim
    // one" swaps the 1.0 and 0.1 left by "highlight one".
    const std::vector<OpacityCase> cases = {
        {"highlight nothing dims all", [&] { view.HighlightObjects({}); }, 0.1, 0.1},
        {"dim nothing shows all", [&] { view.DimObjects({}); }, 1.0, 1.0},
        {"highlight one", [&] { view.HighlightObjects({first}); }, 1.0, 0.1},
        {"dim one", [&] { view.DimObjects({first}); }, 0.1, 1.0},
    };
    for (const OpacityCase& opacityCase : cases) {
        opacityCase.apply();
        EXPECT_NEAR(opacity(first), opacityCase.first, 1e-9) << opacityCase.name;
        EXPECT_NEAR(opacity(second), opacityCase.second, 1e-9) << opacityCase.name;
    }
}

} // namespace
