/*
 * Checks what the items dialog leaves behind when it is dismissed and when it is accepted. The
 * dialog creates the import settings inside a transaction, so Escape takes them back while OK
 * turns them into one history step. Writes to the site lie outside that transaction and survive
 * either way. A fake connection that records its materials and counts its writes stands in for the
 * cloud.
 */
#include "FakeVeyraConnection.h"
#include "GraphicalViewTestSupport.h"
#include "VeyraDialogTestSupport.h"

#include "gui/cloud/VeyraItemsDialog.h"
#include "gui/cloud/VeyraItemsWidget.h"
#include "gui/framework/ValueTypes.h"

#include "domain/Material.h"
#include "serialization/ObjectFactory.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace hl::gui::test {
namespace {

// A project with the material "Sand" and no import settings, whose
// connection lists one cloud material.
class VeyraItemsDialogTest : public VeyraDialogTest {
protected:
    void SetUp() override
    {
        VeyraDialogTest::SetUp();
        // The table's object cells read as text once the main window has
        // registered the cell types; these tests show no main window.
        RegisterCustomTypes();
        // The base SetUp() has to run first, since the fake is built on the project of the
        // document made there.
        auto fake = std::make_unique<FakeVeyraConnection>(*document->GetProject(), importexport::VeyraEndpoints {});
        fake->materials.push_back(FakeVeyraConnection::MakeItem<importexport::VeyraMaterial>("Gravel", 1));
        // Taken before the move: the document owns the fake from then on, and this plain pointer
        // only observes it.
        cloud = fake.get();
        document->ReplaceVeyraConnection(std::move(fake));
        Edit(QStringLiteral("Sand"), [&] {
            auto* sand = serialization::Create<domain::Material>(static_cast<domain::Object*>(document->GetProject()));
            sand->SetName("Sand");
        });
    }

    // Writes the project's material to the site from the first tab.
    static void ExportSand(VeyraItemsDialog& dialog)
    {
        VeyraItemsWidgetImpl& table = dialog.GetMaterialsPanel()->GetTable();
        table.Refresh();
        // Searches by the name in column 1, so the helper doesn't depend on how the table sorts
        // its rows.
        for (int row = 0; row < table.GetRowCount(); ++row) {
            if (table.GetString(row, 1) == "Sand") {
                table.clearSelection();
                table.Select(row, 0, row, 1);
            }
        }
        // Writes at once, without waiting for OK; the Escape test relies on this.
        table.ExportToVeyra();
    }

    FakeVeyraConnection* cloud = nullptr;
};

TEST_F(VeyraItemsDialogTest, EscapeRemovesTheSettingsItMadeButNotWhatItWroteToTheSite)
{
    ASSERT_EQ(FindSettings(), nullptr);
    // Counted after SetUp() has added its "Sand" step, so only steps from the dialog could change
    // it.
    const int steps = CountHistorySteps();
    {
        // The block destroys the dialog before the project is examined, so the checks see the
        // state after its transaction has ended.
        VeyraItemsDialog dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Veyra Metadata");
        ASSERT_EQ(dialog.GetTabs()->count(), 2);
        EXPECT_EQ(dialog.GetTabs()->tabText(0), "Materials");
        EXPECT_EQ(dialog.GetTabs()->tabText(1), "Locations");
        EXPECT_NE(FindSettings(), nullptr) << "made inside the dialog's transaction";
        const bool accepted = RunModal(dialog, [&] {
            ExportSand(dialog);
            SaveScreenshot(dialog, QStringLiteral("veyra-items-dialog"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_FALSE(accepted);
    }
    EXPECT_EQ(FindSettings(), nullptr);
    EXPECT_EQ(CountHistorySteps(), steps);
    EXPECT_EQ(cloud->writes, 1);
    // "Gravel" from SetUp() is at index 0 and the exported "Sand" was appended at index 1.
    ASSERT_EQ(cloud->materials.size(), 2U);
    EXPECT_EQ(cloud->materials[1]->name, "Sand");
}

TEST_F(VeyraItemsDialogTest, OkKeepsTheMappingAsOneStep)
{
    {
        VeyraItemsDialog dialog(nullptr);
        EXPECT_TRUE(RunModal(dialog, [&] {
            ExportSand(dialog);
            Press(dialog, QDialogButtonBox::Ok);
        }));
    }
    EXPECT_EQ(LastHistoryStep(), "Veyra Metadata");
    ASSERT_NE(FindSettings(), nullptr);
    // The mapping is looked up by the id of the cloud item the export created, and leads back to
    // the project's own material with factor 1.
    const auto [mapped, factor] = FindSettings()->GetMaterial(FakeVeyraConnection::IdText(*cloud->materials[1]));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(mapped->GetName(), "Sand");
}

} // namespace
} // namespace hl::gui::test
