/*
 * Drives the levelling panel through its check boxes and table model, then compares the domain
 * objects with what the table shows. The fixture commits two resources to the document. Open then
 * puts the panel into a dialog, so changes meant as the starting state have to be made before it.
 * Table edits go to a row looked up by resource, and pending events are processed before the
 * refreshed cells are read. The last test runs the dialog modally and rejects it to check that the
 * panel's changes are rolled back.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PanelTestDialog.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/ResourceLevelingWidget.h"
#include "gui/panels/ResourcesTable.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Project.h"
#include "domain/Resource.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::domain::Resource;
using hl::gui::ResourcesTable;

class ResourceLevelingPanel : public ::testing::Test {
protected:
    ResourceLevelingPanel()
    {
        hl::gui::RegisterCustomTypes();
        m_document.Edit(QStringLiteral("Resources"), [&] {
            auto* project = static_cast<hl::domain::Object*>(&m_document.GetProject());
            m_truck = hl::serialization::Create<Resource>(project);
            // As plain text "Truck 10" sorts before "Truck 9", and it is also created first, so
            // only a natural sort can put the digger in row 0.
            m_truck->SetName("Truck 10");
            m_digger = hl::serialization::Create<Resource>(project);
            m_digger->SetName("Truck 9");
            // std::any keeps the exact type, so the limit is wrapped as std::optional<int> and not
            // as a plain int. The truck is left without a limit.
            m_digger->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>(3)));
        });
    }

    // Hosted as the object dialog hosts it: the panel changes the objects
    // inside the dialog's transaction.
    void Open()
    {
        m_dialog = std::make_unique<test::PanelTestDialog>(
            [](QWidget* parent) { return new hl::gui::ResourceLevelingWidget(parent); });
        // The cast is unchecked and relies on the factory just above creating this very type.
        m_panel = static_cast<hl::gui::ResourceLevelingWidget*>(m_dialog->GetPanel());
        QCoreApplication::processEvents();
    }
    ResourcesTable& Table() { return *m_panel->GetTable(); }
    int Row(const Resource* resource)
    {
        // Compares object identity, not the shown name, and gives -1 when no row holds the
        // resource.
        for (int row = 0; row < Table().GetRowCount(); ++row) {
            if (hl::gui::ToObject(Table().GetData(row, ResourcesTable::ResourceColumn)) == resource) {
                return row;
            }
        }
        return -1;
    }
    void Type(const Resource* resource, int column, const QVariant& value)
    {
        // The row is looked up at the time of each edit, so callers need not know where sorting
        // has put the resource.
        Table().GetModel()->setData(Table().GetModel()->index(Row(resource), column), value, Qt::EditRole);
        QCoreApplication::processEvents();
    }
    static QVariant Units(std::optional<double> value)
    {
        hl::gui::NumberItem item;
        item.value = value;
        // Marks the item as nullable so that std::nullopt can be passed as an emptied cell.
        item.nullable = true;
        return QVariant::fromValue(item);
    }
    void SetAutoLevel(bool on)
    {
        m_document.Edit(QStringLiteral("Level"),
            [&] { m_document.GetProject().GetProperty("autoLevelResources")->SetValue(std::any(on)); });
    }

    // Members are initialised in the order they are declared, so the application is ready before
    // the document and any widget is made.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    Resource* m_truck = nullptr;
    Resource* m_digger = nullptr;
    // Declared after the document and therefore destroyed before it, so the panel never outlives
    // the objects it shows.
    std::unique_ptr<test::PanelTestDialog> m_dialog;
    // Not owned; it points into m_dialog and is null until Open has run.
    hl::gui::ResourceLevelingWidget* m_panel = nullptr;
};

TEST_F(ResourceLevelingPanel, WithoutAutomaticLevellingNothingCanBeLevelled)
{
    // Made before Open, so that it belongs to the starting state and not to the dialog's
    // transaction.
    SetAutoLevel(false);
    Open();
    EXPECT_FALSE(m_panel->GetAutoLevelBox()->isChecked());
    EXPECT_FALSE(m_panel->GetWithinFloatBox()->isEnabled());
    ASSERT_EQ(Table().GetRowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_FALSE(Table().GetData(row, ResourcesTable::CanLevelColumn).toBool());
        EXPECT_FALSE(Table().IsEnabled(row, ResourcesTable::CanLevelColumn));
    }
    // The natural order puts 9 before 10.
    EXPECT_EQ(Row(m_digger), 0);

    // The tick reaches the project at once, without the dialog being accepted.
    m_panel->GetAutoLevelBox()->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_document.GetProject().autoLevelResources());
    EXPECT_TRUE(m_panel->GetWithinFloatBox()->isEnabled());
    // No cell was edited in between: the resource kept its own setting, and the cell showed false
    // only while automatic levelling was off.
    EXPECT_TRUE(Table().GetData(Row(m_truck), ResourcesTable::CanLevelColumn).toBool());
    EXPECT_TRUE(Table().IsEnabled(Row(m_digger), ResourcesTable::CanLevelColumn));
    m_dialog->show();
    test::SaveScreenshot(*m_dialog, QStringLiteral("resource-leveling"));
}

TEST_F(ResourceLevelingPanel, ANewResourceCanBeLevelledWithoutALimit)
{
    Open();
    const int row = Row(m_truck);
    EXPECT_TRUE(Table().GetData(row, ResourcesTable::CanLevelColumn).toBool());
    EXPECT_FALSE(Table().GetData(row, ResourcesTable::MaxUnitsColumn).value<hl::gui::NumberItem>().IsValid());
}

TEST_F(ResourceLevelingPanel, MaxUnitsAreWholeCountsAndOutOfRangeValuesAreRefused)
{
    Open();
    struct Case {
        std::optional<double> typed;
        std::optional<int> stored;
        bool refused;
    };
    // The cases build on each other. 2.9 is cut to 2, 0 clears the limit, and the largest int is
    // still accepted. The three refused values then have to leave that 2147483647 in place, so
    // reordering the rows changes what they should expect.
    const Case cases[] = {
        {2.9, 2, false},
        {0.0, std::nullopt, false},
        {2147483647.0, 2147483647, false},
        {5e9, 2147483647, true},
        {-1.0, 2147483647, true},
        {1e300, 2147483647, true},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& each : cases) {
        Type(m_digger, ResourcesTable::MaxUnitsColumn, Units(each.typed));
        EXPECT_EQ(m_digger->maxUnits(), each.stored) << each.typed.value_or(-99);
        // The last case expects no message right after three refusals, so each pass has to take
        // its own messages away.
        EXPECT_EQ(test::TakeMessageBoxTexts().size(), each.refused ? 1u : 0u) << each.typed.value_or(-99);
        // The cell has to fall back to the stored value and not keep the refused input.
        EXPECT_EQ(Table().GetData(Row(m_digger), ResourcesTable::MaxUnitsColumn).value<hl::gui::NumberItem>().value,
            each.stored ? std::optional<double>(*each.stored) : std::nullopt);
    }
}

TEST_F(ResourceLevelingPanel, ChangingTheResourceOfARowChangesNothing)
{
    Open();
    const int row = Row(m_truck);
    Type(m_truck, ResourcesTable::ResourceColumn, hl::gui::ToQVariant(m_digger));
    EXPECT_EQ(hl::gui::ToObject(Table().GetData(row, ResourcesTable::ResourceColumn)), m_truck);
    EXPECT_FALSE(m_truck->maxUnits().has_value());
    EXPECT_EQ(m_digger->maxUnits(), std::optional<int>(3));
}

TEST_F(ResourceLevelingPanel, CancellingTheHostDialogUndoesBoxesAndTable)
{
    // Committed before the dialog opens, so cancelling has to bring back 4 and not an absent
    // limit.
    m_document.Edit(QStringLiteral("Limit"),
        [&] { m_truck->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>(4))); });
    // Set up before exec, which blocks; the body runs while the dialog is open.
    test::AnswerNextModal<QDialog>([&](QDialog* modal) {
        auto* dialog = dynamic_cast<test::PanelTestDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* panel = static_cast<hl::gui::ResourceLevelingWidget*>(dialog->GetPanel());
        QCoreApplication::processEvents();
        panel->GetWithinFloatBox()->setChecked(true);
        ResourcesTable& table = *panel->GetTable();
        QCoreApplication::processEvents();
        for (int row = 0; row < table.GetRowCount(); ++row) {
            table.GetModel()->setData(table.GetModel()->index(row, ResourcesTable::CanLevelColumn), false, Qt::EditRole);
            table.GetModel()->setData(table.GetModel()->index(row, ResourcesTable::MaxUnitsColumn), Units(7.0), Qt::EditRole);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_document.GetProject().levelWithinFloat());
        EXPECT_EQ(m_truck->maxUnits(), std::optional<int>(7));
        EXPECT_FALSE(m_truck->canLevel());
        // Unticked last, because the can-level cells edited above are disabled while automatic
        // levelling is off.
        panel->GetAutoLevelBox()->setChecked(false);
        EXPECT_FALSE(m_document.GetProject().autoLevelResources());
        dialog->reject();
    });
    {
        test::PanelTestDialog dialog([](QWidget* parent) { return new hl::gui::ResourceLevelingWidget(parent); });
        // Rejection leaves exec as an exception, not as a return code.
        EXPECT_THROW(dialog.exec(), hl::utils::UserCancelledException);
    }
    EXPECT_TRUE(m_document.GetProject().autoLevelResources());
    EXPECT_FALSE(m_document.GetProject().levelWithinFloat());
    // Both limits were 7 inside the dialog and return to their separate earlier values, 4 and 3.
    EXPECT_EQ(m_truck->maxUnits(), std::optional<int>(4));
    EXPECT_EQ(m_digger->maxUnits(), std::optional<int>(3));
    EXPECT_TRUE(m_truck->canLevel());
}

} // namespace
