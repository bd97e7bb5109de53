/*
 * Runs the panels for truck capacities, resource units, production rates and resource selection on
 * a sample plan, checking both what they show and what their edits store. The constructor builds
 * the plan in a document edit, and Show creates the shared host with the first panel. Plan changes
 * that have to survive the panel therefore come before Show. Destroying the host takes back the
 * panels' edits, which the capacity and selection tests use to check the rollback. Cells are
 * addressed by position, so an edit that adds or removes a row can shift the rows that later steps
 * use.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelEditing.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/HaulResourceCapacityWidget.h"
#include "gui/panels/MaterialResourceWidget.h"
#include "gui/panels/ResourceSelectionWidget.h"
#include "gui/panels/ResourceUnitsWidget.h"

#include "domain/HaulResource.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::domain::HaulResource;
using hl::domain::Resource;

QString CellObjectName(const hl::gui::TableWidget& table, int row)
{
    const hl::domain::Object* object = hl::gui::ToObject(table.GetData(row, 0));
    // A cell without an object gives an empty string, so a failed comparison prints a name instead
    // of following a null pointer.
    return object ? QString::fromStdString(object->GetName()) : QString();
}

// The sample plan with resources R1 and R10, a crew group holding R1, the
// trucks T and U, and a third material of no usage.
class ResourcePanelsTest : public ::testing::Test {
protected:
    ResourcePanelsTest()
    {
        hl::gui::RegisterCustomTypes();
        m_document.Edit(QStringLiteral("Resources"), [this] {
            auto& project = m_document.GetProject();
            r1 = hl::serialization::Create<Resource>(&project);
            r1->SetName("R1");
            r10 = hl::serialization::Create<Resource>(&project);
            r10->SetName("R10");
            crew = hl::serialization::Create<Resource>(&project);
            crew->SetName("Crew");
            crew->SetResourceUnits(*r1, 2.0);
            truck = hl::serialization::Create<HaulResource>(&project);
            truck->SetName("T");
            other = hl::serialization::Create<HaulResource>(&project);
            other->SetName("U");
            sand = hl::serialization::Create<hl::domain::Material>(static_cast<hl::domain::Object*>(&project));
            sand->SetName("Sand");
            auto* task = m_document.GetSample().cutTask;
            // Assigned in the reverse of the order the units panel is expected to list them, R1
            // before R10.
            task->SetResourceUnits(*r10, 1.0);
            task->SetResourceUnits(*r1, 2.0);
            // The truck joins the task without a number of units, which is why its units cell
            // reads "N/A".
            task->AddHaulResource(*truck);
            truck->SetCapacities({{m_document.GetSample().rock, 12.0}});
        });
    }

    template <class Panel, class... Args>
    Panel& Show(Args&&... args)
    {
        // The host is made once and then kept, so a second panel in the same test shares it and
        // its transaction.
        if (!m_host) {
            m_host = std::make_unique<test::PanelTestHost>();
        }
        return test::ShowPanel<Panel>(*m_host, std::forward<Args>(args)...);
    }

    // Has to stay the first member: the application must exist before the document and the host
    // are constructed.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    // Made with the first panel, after the plan, so that only the panel's
    // edits are in its transaction.
    std::unique_ptr<test::PanelTestHost> m_host;
    // The objects belong to the document; these pointers only refer to them and are never deleted
    // here.
    Resource* r1 = nullptr;
    Resource* r10 = nullptr;
    Resource* crew = nullptr;
    HaulResource* truck = nullptr;
    HaulResource* other = nullptr;
    hl::domain::Material* sand = nullptr;
};

TEST_F(ResourcePanelsTest, TruckCapacitiesListCarriedMaterialsWithTheirReadOnlyUnits)
{
    auto& table = Show<hl::gui::HaulResourceCapacityWidget>(*truck);
    // One row for rock and one empty row at the end, where a new material can be picked.
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(CellObjectName(table, 0), QStringLiteral("Rock"));
    EXPECT_DOUBLE_EQ(table.GetDouble(0, 1), 12.0);
    EXPECT_EQ(table.GetString(0, 2), QStringLiteral("m3"));
    // The material of an existing row is fixed; only the empty row lets one be chosen.
    EXPECT_FALSE(table.IsEditable(0, 0));
    EXPECT_TRUE(table.IsEditable(0, 1));
    EXPECT_FALSE(table.IsEditable(0, 2));
    EXPECT_TRUE(table.IsEditable(1, 0));
    // Only cut materials the truck has no capacity for are offered.
    const auto& sample = m_document.GetSample();
    // Rock is left out because it already has its capacity of 12, and sand because nothing in the
    // plan uses it.
    EXPECT_FALSE(test::IsOffered(table, 0, *sample.rock));
    EXPECT_FALSE(test::IsOffered(table, 0, *sample.fill));
    EXPECT_FALSE(test::IsOffered(table, 0, *sand));
    test::SaveScreenshot(*m_host, QStringLiteral("haul-resource-capacities"));

    // The unit column follows the material.
    m_document.GetSample().rock->SetUnit("t");
    table.Refresh();
    EXPECT_EQ(table.GetString(0, 2), QStringLiteral("t"));
}

TEST_F(ResourcePanelsTest, CapacityEditsStoreTheMaterialsAmountOrTenForANewOne)
{
    hl::domain::Material* gravel = nullptr;
    // Created before the panel is shown, so that gravel still exists when the host is destroyed
    // and the last check reads it.
    m_document.Edit(QStringLiteral("Gravel"), [&] {
        gravel = hl::serialization::Create<hl::domain::Material>(
            static_cast<hl::domain::Object*>(&m_document.GetProject()));
        gravel->SetName("Gravel");
        // The destination is what gets gravel offered; sand, which has none, is not.
        gravel->AddOrUpdateDestination(*m_document.GetSample().fill, 1.0);
    });
    auto& table = Show<hl::gui::HaulResourceCapacityWidget>(*truck);
    EXPECT_TRUE(test::IsOffered(table, 0, *gravel));

    // Row 1 is the empty row here. Picking a material without typing an amount stores 10.
    test::EditCell(table, 1, 0, hl::gui::ToQVariant(gravel));
    EXPECT_DOUBLE_EQ(truck->GetCapacity(*gravel), 10.0);
    EXPECT_DOUBLE_EQ(truck->GetCapacity(*m_document.GetSample().rock), 12.0);
    ASSERT_EQ(table.GetRowCount(), 3);

    // Gravel has sorted in ahead of rock, so row 1 is now rock, and gravel must keep its 10.
    test::EditCell(table, 1, 1, 7.5);
    EXPECT_DOUBLE_EQ(truck->GetCapacity(*m_document.GetSample().rock), 7.5);
    EXPECT_DOUBLE_EQ(truck->GetCapacity(*gravel), 10.0);

    // Two cells of one row and one of the other remove both, each once.
    table.clearSelection();
    table.Select(0, 0, 1, 1);
    // Emits the signal directly, so the removal is tested without depending on keyboard focus.
    Q_EMIT table.DeletePressed();
    QCoreApplication::processEvents();
    EXPECT_TRUE(truck->capacities().empty());
    // Only the empty row is left.
    EXPECT_EQ(table.GetRowCount(), 1);

    // Ends the panel's transaction without keeping it: rock went from 12 to 7.5 to removed and has
    // to come back as 12.
    m_host.reset();
    EXPECT_DOUBLE_EQ(truck->GetCapacity(*m_document.GetSample().rock), 12.0);
    EXPECT_FALSE(truck->HasCapacity(*gravel));
}

TEST_F(ResourcePanelsTest, ResourceUnitsListResourcesThenTrucks)
{
    auto& table = Show<hl::gui::ResourceUnitsWidget>(*m_document.GetSample().cutTask);
    // R1, R10, the truck T and the empty row.
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(CellObjectName(table, 0), QStringLiteral("R1"));
    EXPECT_EQ(CellObjectName(table, 1), QStringLiteral("R10"));
    EXPECT_EQ(CellObjectName(table, 2), QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(table.GetDouble(0, 1), 2.0);
    EXPECT_DOUBLE_EQ(table.GetDouble(1, 1), 1.0);
    EXPECT_EQ(table.GetString(2, 1), QStringLiteral("N/A"));
    EXPECT_FALSE(table.IsEditable(2, 1));
    EXPECT_TRUE(table.IsEditable(1, 1));
    // Used ones are not offered again.
    EXPECT_FALSE(test::IsOffered(table, 0, *r1));
    EXPECT_FALSE(test::IsOffered(table, 0, *truck));
    // The crew is still offered although its member R1 is already used by the task.
    EXPECT_TRUE(test::IsOffered(table, 0, *crew));
    EXPECT_TRUE(test::IsOffered(table, 0, *other));
    test::SaveScreenshot(*m_host, QStringLiteral("resource-units-read-only-truck"));
}

TEST_F(ResourcePanelsTest, ResourceUnitsEditsAddChangeAndRemove)
{
    auto* task = m_document.GetSample().cutTask;
    auto& table = Show<hl::gui::ResourceUnitsWidget>(*task);
    // A new resource without units gets 1; a new truck is added.
    test::EditCell(table, 3, 0, hl::gui::ToQVariant(crew));
    EXPECT_DOUBLE_EQ(task->GetAllResourceUnits(false).at(crew), 1.0);
    // The crew has added a row, so the empty row is found again from the row count.
    const int truckRow = table.GetRowCount() - 1;
    test::EditCell(table, truckRow, 0, hl::gui::ToQVariant(other));
    EXPECT_TRUE(task->HasHaulResource(*other, false));

    // Zero units remove the resource at the next refill.
    ASSERT_EQ(CellObjectName(table, 1), QStringLiteral("R1"));
    hl::gui::NumberItem zero;
    zero.value = 0.0;
    // The crew sorts before R1 and has pushed it from row 0 to row 1. The zero is stored first,
    // and the row goes when the table is filled again.
    test::EditCell(table, 1, 1, QVariant::fromValue(zero));
    EXPECT_FALSE(task->HasResource(*r1, false));
    EXPECT_NE(CellObjectName(table, 1), QStringLiteral("R1"));

    // Replacing the resource of a row swaps them.
    ASSERT_EQ(CellObjectName(table, 0), QStringLiteral("Crew"));
    // R1 was removed just above, so it is free to take the crew's place.
    test::EditCell(table, 0, 0, hl::gui::ToQVariant(r1));
    EXPECT_FALSE(task->HasResource(*crew, false));
    EXPECT_TRUE(task->HasResource(*r1, false));
    // With the crew gone, R1 sorts first and is row 0.
    test::SelectRows(table, {0});
    Q_EMIT table.DeletePressed();
    QCoreApplication::processEvents();
    EXPECT_FALSE(task->HasResource(*r1, false));
}

TEST_F(ResourcePanelsTest, AGroupsPanelNeverOffersItselfOrAResourceHoldingIt)
{
    Resource* gang = nullptr;
    m_document.Edit(QStringLiteral("Gang"), [&] {
        gang = hl::serialization::Create<Resource>(&m_document.GetProject());
        gang->SetName("Gang");
        // Gang holds Crew, so adding Gang to Crew would close a loop.
        gang->SetResourceUnits(*crew, 1.0);
    });
    auto& table = Show<hl::gui::ResourceUnitsWidget>(*crew);
    EXPECT_FALSE(test::IsOffered(table, 0, *crew));
    EXPECT_FALSE(test::IsOffered(table, 0, *gang));
    // R1 is refused for another reason: it is already a member of the crew.
    EXPECT_FALSE(test::IsOffered(table, 0, *r1));
    EXPECT_TRUE(test::IsOffered(table, 0, *r10));
}

TEST_F(ResourcePanelsTest, ProductionRatesShowPerHourAndStorePerSecond)
{
    auto* rock = m_document.GetSample().rock;
    // Rates are stored per second, so 10 / 3600 has to show as 10 per hour.
    m_document.Edit(QStringLiteral("Rate"), [&] { r1->SetProductionRate(*rock, 10.0 / 3600.0); });
    auto& table = Show<hl::gui::MaterialResourceWidget>(*rock);
    // The crew produces through its member.
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(CellObjectName(table, 0), QStringLiteral("Crew"));
    EXPECT_EQ(CellObjectName(table, 1), QStringLiteral("R1"));
    // Takes the whole item and not just a number, because the unit is checked along with the
    // value.
    const auto rate = qvariant_cast<hl::gui::NumberItem>(table.GetData(1, 1));
    ASSERT_TRUE(rate.IsValid());
    // Compared with a tolerance, since dividing by 3600 and multiplying back need not give exactly
    // 10.
    EXPECT_NEAR(*rate.value, 10.0, 1e-9);
    EXPECT_EQ(rate.unit, QStringLiteral("m3/h"));
    EXPECT_FALSE(test::IsOffered(table, 0, *r1));
    EXPECT_TRUE(test::IsOffered(table, 0, *r10));

    // 36 per hour divided by 3600 is 0.01 per second.
    test::EditCell(table, 1, 1, 36.0);
    EXPECT_NEAR(r1->GetProductionRate(*rock), 0.01, 1e-12);
    // Row 2 is the empty row; a resource picked there starts at 1 per hour, stored as 1 / 3600.
    test::EditCell(table, 2, 0, hl::gui::ToQVariant(r10));
    EXPECT_NEAR(r10->GetProductionRate(*rock), 1.0 / 3600.0, 1e-12);

    // A negative rate is refused with a warning and changes nothing.
    ASSERT_EQ(CellObjectName(table, 1), QStringLiteral("R1"));
    test::EditCell(table, 1, 1, -5.0);
    // The warning is still open when the edit returns, so it is closed here and not left on screen
    // for later tests.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            box->close();
        }
    }
    EXPECT_NEAR(r1->GetProductionRate(*rock), 0.01, 1e-12);
}

// Clearing the resource cell of a row is no removal in either table.
TEST_F(ResourcePanelsTest, ClearingTheResourceCellChangesNothing)
{
    auto* rock = m_document.GetSample().rock;
    auto* task = m_document.GetSample().cutTask;
    m_document.Edit(QStringLiteral("Rate"), [&] { r1->SetProductionRate(*rock, 1.0); });
    auto& units = Show<hl::gui::ResourceUnitsWidget>(*task);
    // Show has already made the host, so the second panel is added to it directly and both tables
    // work in one transaction.
    auto& rates = m_host->AddPanel<hl::gui::MaterialResourceWidget>(*rock);
    QCoreApplication::processEvents();
    // Counted once both panels are up, so that only the two edits below could change it.
    const int steps = m_document.GetUndoCount();

    test::EditCell(units, 0, 0, hl::gui::ToQVariant(nullptr));
    EXPECT_DOUBLE_EQ(task->GetAllResourceUnits(false).at(r1), 2.0);
    EXPECT_EQ(CellObjectName(units, 0), QStringLiteral("R1"));

    ASSERT_EQ(CellObjectName(rates, 1), QStringLiteral("R1"));
    // The crew is listed in row 0 through its member, which puts R1 in row 1.
    test::EditCell(rates, 1, 0, hl::gui::ToQVariant(nullptr));
    EXPECT_DOUBLE_EQ(r1->GetProductionRate(*rock), 1.0);
    EXPECT_EQ(CellObjectName(rates, 1), QStringLiteral("R1"));
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

TEST_F(ResourcePanelsTest, ResourceSelectionTicksTheSelectedItemsTogether)
{
    hl::presentation::ResourceGraphViewSettings* settings = nullptr;
    m_document.Edit(QStringLiteral("Settings"), [&] {
        settings = hl::serialization::Create<hl::presentation::ResourceGraphViewSettings>(
            static_cast<hl::domain::Object*>(&m_document.GetProject()));
        // The selection in place before the panel opens, and the one that has to return at the
        // end.
        settings->AddResource(r10);
    });
    auto& panel = Show<hl::gui::ResourceSelectionWidget>(*settings);
    QListWidget& list = *panel.GetList();
    QStringList names;
    for (int row = 0; row < list.count(); ++row) {
        names << list.item(row)->text();
    }
    EXPECT_EQ(names, (QStringList {"Crew", "R1", "R10", "T", "U"}));
    EXPECT_EQ(list.item(2)->checkState(), Qt::Checked);

    // Ticking one of several selected items ticks them all.
    list.item(0)->setSelected(true);
    list.item(3)->setSelected(true);
    // Only the truck's item is ticked, yet the crew has to follow because it is selected too. With
    // R10 that makes three. The settings are read right after the call, so the panel has to store
    // the ticks at once.
    list.item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(settings->ContainsResource(crew));
    EXPECT_TRUE(settings->ContainsResource(truck));
    EXPECT_EQ(settings->resources().size(), 3U);
    test::SaveScreenshot(*m_host, QStringLiteral("resource-selection-ticks"));

    // An unselected item changes alone.
    list.item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(settings->resources().size(), 4U);

    // Clearing ignores which items are selected and also drops R10, which was chosen before the
    // panel opened.
    QTest::mouseClick(panel.GetClearButton(), Qt::LeftButton);
    EXPECT_TRUE(settings->resources().empty());
    QTest::mouseClick(panel.GetSelectAllButton(), Qt::LeftButton);
    EXPECT_EQ(settings->resources().size(), 5U);
    // R1 was never ticked by hand, so this shows that the button updates the list as well as the
    // settings.
    EXPECT_EQ(panel.GetList()->item(1)->checkState(), Qt::Checked);

    // The settings object was committed before the panel was shown, so it outlives the host and
    // falls back to R10 alone.
    m_host.reset();
    EXPECT_EQ(settings->resources(), hl::presentation::ResourceGraphViewSettings::Resources {r10});
}

} // namespace
