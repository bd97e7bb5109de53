/*
 * Shows the material and location panels of a mass curve and a chart inside one host and checks
 * how adding, removing and cell edits reach the curve or chart. The fixture creates its materials
 * and presentations in a committed edit; the host, made on the first Show, then holds the panel's
 * own changes in a transaction. Resetting the host discards these, and some tests use that to
 * check the rollback. Selection dialogs are answered in advance by ChooseInNextSelection, which
 * also reports what was offered.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelEditing.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/ChartLocationsWidget.h"
#include "gui/panels/ChartMaterialsWidget.h"
#include "gui/panels/MassCurveWidget.h"

#include "domain/Material.h"
#include "presentation/Chart.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/Polygon.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <any>
#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::domain::Material;

// Reads column 0 from top to bottom. A cell holding a domain object gives that object's name;
// another cell gives its displayed text.
QStringList ColumnNames(const hl::gui::TableWidget& table)
{
    QStringList names;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const hl::domain::Object* object = hl::gui::ToObject(table.GetData(row, 0));
        names << (object ? QString::fromStdString(object->GetName()) : table.GetString(row, 0));
    }
    return names;
}

// Opener re-exports MakeContextMenu with a using declaration. A pointer taken through it still has
// the type of a KernelTableWidget member, so it can be called on a table that is not an Opener.
// The menu is only built and read, never shown, and is deleted on return.
QStringList MenuTexts(hl::gui::KernelTableWidget& table)
{
    struct Opener : hl::gui::KernelTableWidget {
        using KernelTableWidget::MakeContextMenu;
    };
    const std::unique_ptr<QMenu> menu = (table.*&Opener::MakeContextMenu)();
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

// The sample's Rock (cut, m3) and Fill (fill, m3), with Peat (no usage, t)
// and a second cut material Clay; a mass curve and a chart in m3.
class ChartPanelsTest : public ::testing::Test {
protected:
    ChartPanelsTest()
    {
        hl::gui::RegisterCustomTypes();
        rock = m_document.GetSample().rock;
        fill = m_document.GetSample().fill;
        m_document.Edit(QStringLiteral("Curves"), [this] {
            auto* project = static_cast<hl::domain::Object*>(&m_document.GetProject());
            peat = hl::serialization::Create<Material>(project);
            peat->SetName("Peat");
            peat->SetUnit("t");
            clay = hl::serialization::Create<Material>(project);
            clay->SetName("Clay");
            clay->SetUnit("m3");
            // Having a destination is what makes Clay a cut material, so the source side can offer
            // it.
            clay->AddOrUpdateDestination(*fill, 1.0);
            curve = hl::serialization::Create<hl::presentation::MassCurve>(project);
            // The property takes a std::any, and the explicit std::string fixes the type it holds;
            // a bare literal would be stored as a const char pointer.
            curve->GetProperty("unit")->SetValue(std::any(std::string("m3")));
            curve->SetMaterialFactor(*rock, 1.0);
            curve->SetMaterialFactor(*fill, 2.0);
            curve->SetMaterialFactor(*peat, 1.0);
            chart = hl::serialization::Create<hl::presentation::Chart>(project);
            chart->GetProperty("unit")->SetValue(std::any(std::string("t")));
        });
    }

    // The host is created once and reused, so panels shown later in the same test share its
    // transaction. Changes to the plan that should survive a reset of the host must be made before
    // the first call.
    template <class Panel, class... Args>
    Panel& Show(Args&&... args)
    {
        if (!m_host) {
            m_host = std::make_unique<test::PanelTestHost>(QStringLiteral("Edit chart"));
        }
        return test::ShowPanel<Panel>(*m_host, std::forward<Args>(args)...);
    }

    // Members are initialised in declaration order, so this makes the application exist before the
    // document and the widgets. The comma expression turns the call into an initialiser; the value
    // itself carries no information.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    // Made with the first panel, after the plan, so that only the panel's
    // edits are in its transaction.
    std::unique_ptr<test::PanelTestHost> m_host;
    // Not owned: these point to objects created in the plan, so they can still be used after the
    // host is gone.
    Material* rock = nullptr;
    Material* fill = nullptr;
    Material* peat = nullptr;
    Material* clay = nullptr;
    hl::presentation::MassCurve* curve = nullptr;
    hl::presentation::Chart* chart = nullptr;
};

// Sources list cut materials and destinations list fill materials. Peat is in the curve with
// factor 1 but has no usage, so neither side shows it. Of the three columns, material, coefficient
// and units, only the coefficient can be edited.
TEST_F(ChartPanelsTest, MassCurveSidesSplitCutAndFillMaterials)
{
    auto& panel = Show<hl::gui::MassCurveWidget>(*curve);
    auto& sources = *panel.GetSourceSide()->GetTable();
    auto& destinations = *panel.GetDestinationSide()->GetTable();
    EXPECT_EQ(ColumnNames(sources), QStringList {"Rock"});
    EXPECT_EQ(ColumnNames(destinations), QStringList {"Fill"});
    EXPECT_EQ(destinations.GetString(0, 2), QStringLiteral("m3 → m3"));
    EXPECT_DOUBLE_EQ(destinations.GetDouble(0, 1), 2.0);
    EXPECT_FALSE(destinations.IsEditable(0, 0));
    EXPECT_TRUE(destinations.IsEditable(0, 1));
    EXPECT_FALSE(destinations.IsEditable(0, 2));
    EXPECT_FALSE(MenuTexts(sources).contains(QStringLiteral("Insert")));
    EXPECT_TRUE(MenuTexts(sources).contains(QStringLiteral("Delete")));
    test::SaveScreenshot(*m_host, QStringLiteral("mass-curve-sides"));

    // Add on the source side offers the cut materials not in the curve.
    QStringList offered;
    // Must be set before the trigger, which opens the selection. Rock is left out of the offer as
    // it is already in the curve, and Fill because it is no cut material.
    test::ChooseInNextSelection({"Clay"}, &offered);
    panel.GetSourceSide()->GetAddAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(offered, QStringList {"Clay"});
    EXPECT_DOUBLE_EQ(curve->materials().at(clay), 1.0);
    // Clay was added last but stands first, so the rows are sorted by name and Rock is now row 1,
    // the row edited below.
    EXPECT_EQ(ColumnNames(sources), (QStringList {"Clay", "Rock"}));

    // A cleared coefficient stores 1; a typed one that material only.
    test::EditCell(destinations, 0, 1, QVariant::fromValue(hl::gui::NumberItem {}));
    EXPECT_DOUBLE_EQ(curve->materials().at(fill), 1.0);
    test::EditCell(sources, 1, 1, 1.8);
    EXPECT_DOUBLE_EQ(curve->materials().at(rock), 1.8);
    EXPECT_DOUBLE_EQ(curve->materials().at(clay), 1.0);

    // Remove follows the selection.
    EXPECT_FALSE(panel.GetSourceSide()->GetRemoveAction()->isEnabled());
    test::SelectRows(sources, {0, 1});
    EXPECT_TRUE(panel.GetSourceSide()->GetRemoveAction()->isEnabled());
    panel.GetSourceSide()->GetRemoveAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(curve->HasMaterial(*rock));
    EXPECT_FALSE(curve->HasMaterial(*clay));
    // Both source rows were removed, yet Peat stays, although no side displays it.
    EXPECT_TRUE(curve->HasMaterial(*peat));

    // Destroying the host rolls its transaction back: Rock and Fill return to the factors set in
    // the fixture, and Clay is out of the curve again.
    m_host.reset();
    EXPECT_DOUBLE_EQ(curve->materials().at(rock), 1.0);
    EXPECT_DOUBLE_EQ(curve->materials().at(fill), 2.0);
    EXPECT_FALSE(curve->HasMaterial(*clay));
}

TEST_F(ChartPanelsTest, MassCurveUnitsReadMaterialUnitToCurveUnit)
{
    // Committed before the host exists, so this change is not part of the panel's transaction.
    // With Rock in tonnes, the two units differ and their order in the text can be checked.
    m_document.Edit(QStringLiteral("Tonnes"), [this] { rock->SetUnit("t"); });
    auto& panel = Show<hl::gui::MassCurveWidget>(*curve);
    EXPECT_EQ(panel.GetSourceSide()->GetTable()->GetString(0, 2), QStringLiteral("t → m3"));
}

TEST_F(ChartPanelsTest, ChartMaterialsAddAtOneAndEditTheirOwnCoefficient)
{
    auto& panel = Show<hl::gui::ChartMaterialsWidget>(*chart);
    EXPECT_EQ(panel.GetTable()->GetRowCount(), 0);
    QStringList offered;
    test::ChooseInNextSelection({"Rock", "Peat"}, &offered);
    panel.GetAddAction()->trigger();
    QCoreApplication::processEvents();
    // A chart does not split materials by usage, so all four are offered, Peat included.
    EXPECT_EQ(offered, (QStringList {"Clay", "Fill", "Peat", "Rock"}));
    auto& table = *panel.GetTable();
    ASSERT_EQ(ColumnNames(table), (QStringList {"Peat", "Rock"}));
    EXPECT_DOUBLE_EQ(chart->materials().at(rock), 1.0);
    // Row 1 is Rock, measured in m3, and the chart's unit is t.
    EXPECT_EQ(table.GetString(1, 2), QStringLiteral("m3 → t"));
    EXPECT_FALSE(MenuTexts(table).contains(QStringLiteral("Insert")));

    test::EditCell(table, 1, 1, 1.8);
    EXPECT_DOUBLE_EQ(chart->materials().at(rock), 1.8);
    EXPECT_DOUBLE_EQ(chart->materials().at(peat), 1.0);
    // Text that is no number is stored as 0, unlike the cleared coefficient of the mass curve,
    // which becomes 1.
    test::EditCell(table, 0, 1, QStringLiteral("many"));
    EXPECT_DOUBLE_EQ(chart->materials().at(peat), 0.0);

    // Choosing nothing adds nothing; the call only collects the offer, which must now lack Peat
    // and Rock.
    test::ChooseInNextSelection({}, &offered);
    panel.GetAddAction()->trigger();
    EXPECT_EQ(offered, (QStringList {"Clay", "Fill"}));

    test::SelectRows(table, {0, 1});
    panel.GetRemoveAction()->trigger();
    EXPECT_TRUE(chart->materials().empty());
    // The chart had no materials before the panel opened, so the rollback must leave it empty as
    // well.
    m_host.reset();
    EXPECT_TRUE(chart->materials().empty());
}

TEST_F(ChartPanelsTest, ChartLocationsOfferFirstLevelLocationsAndMapPolygons)
{
    auto& sample = m_document.GetSample();
    hl::presentation::MapViewSettings* map = hl::gui::GetSettings()->mapViewSettings();
    // Stops the test here if there are no map settings, as the polygon below is created in them by
    // dereferencing this pointer.
    ASSERT_TRUE(map);
    m_document.Edit(QStringLiteral("Polygon"), [&] {
        auto* polygon = hl::serialization::Create<hl::presentation::Polygon>(
            hl::presentation::Polygon::Points {{0, 0}, {10, 0}, {10, 10}}, *map);
        polygon->SetName("Quarry outline");
    });
    auto& panel = Show<hl::gui::ChartLocationsWidget>(*chart);
    auto& table = *panel.GetTable();
    // With no location chosen, the table holds a single row of explanation instead of data, and
    // both the table and the remove action are disabled.
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetString(0, 0), QStringLiteral("No locations selected. All locations will be included."));
    EXPECT_FALSE(panel.GetRemoveAllAction()->isEnabled());
    EXPECT_FALSE(table.isEnabled());
    test::SaveScreenshot(*m_host, QStringLiteral("chart-locations-all"));

    QStringList offered;
    test::ChooseInNextSelection({"Road"}, &offered);
    panel.GetAddAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(offered.contains(QStringLiteral("Road")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Quarry outline")));
    // Section A is not a first-level location, so it must not be offered beside Road and the
    // polygon.
    EXPECT_FALSE(offered.contains(QStringLiteral("Section A")));
    EXPECT_TRUE(chart->HasLocation(*sample.road));
    EXPECT_EQ(ColumnNames(table), QStringList {"Road"});
    EXPECT_TRUE(panel.GetRemoveAllAction()->isEnabled());
    EXPECT_TRUE(table.isEnabled());

    test::ChooseInNextSelection({}, &offered);
    panel.GetAddAction()->trigger();
    EXPECT_FALSE(offered.contains(QStringLiteral("Road")));

    // Emptying the list brings back the explanatory row and disables the action again, the same
    // state as when the panel opened.
    panel.GetRemoveAllAction()->trigger();
    EXPECT_TRUE(chart->locations().empty());
    EXPECT_EQ(table.GetString(0, 0), QStringLiteral("No locations selected. All locations will be included."));
    EXPECT_FALSE(panel.GetRemoveAllAction()->isEnabled());
}

} // namespace
