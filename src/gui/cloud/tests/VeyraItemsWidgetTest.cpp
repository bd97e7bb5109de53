/*
 * Drives the table that pairs cloud materials or regions with project materials or locations,
 * using a fake connection in place of the service. The fixture takes the import settings and one
 * extra material from a sample document and seeds the fake with two cloud materials. A test sets
 * up mappings or more cloud items first, then calls Open, which shows the panel and fills the
 * table. Results are read back as text through Rows, and from the settings and the fake's lists
 * and write counter. After a change the table has to be refreshed before its rows are read again.
 */
#include "FakeVeyraConnection.h"
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/cloud/VeyraItemsWidget.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/Exception.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QTest>

#include <memory>

namespace hl::gui {
namespace {

// The test framework builds a new fixture for each test, so mappings and cloud items made in one
// test never reach the next.
class VeyraItemsWidgetTest : public ::testing::Test {
protected:
    VeyraItemsWidgetTest()
    {
        RegisterCustomTypes();
        m_document.Edit(QStringLiteral("Materials"), [this] {
            settings = &importexport::CartivoImportSettings::Get(m_document.GetProject());
            sand = Make("Sand");
        });
        connection = std::make_unique<test::FakeVeyraConnection>(m_document.GetProject());
        // The list order is not the row order. Compared character by character, "Gravel 10" would
        // come first, with or without regard to case, since '1' sorts before '9'. Natural order
        // compares 9 with 10 as numbers, so materials[1] becomes row 0 and materials[0] becomes
        // row 1.
        connection->materials.push_back(test::FakeVeyraConnection::MakeItem<importexport::VeyraMaterial>("Gravel 10", 1));
        connection->materials.push_back(test::FakeVeyraConnection::MakeItem<importexport::VeyraMaterial>("gravel 9", 2));
    }

    domain::Material* Make(const std::string& name)
    {
        // The cast hands the project over as a plain Object pointer, which fixes the argument type
        // that the Create template sees.
        auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&m_document.GetProject()));
        material->SetName(name);
        material->SetUnit("m3");
        return material;
    }

    // Call this after the mappings are in place. The returned table belongs to the panel in
    // m_host, so a second call, which replaces the host, ends the use of an earlier reference.
    VeyraItemsWidgetImpl& Open(const boost::uuids::uuid& classId)
    {
        m_host = std::make_unique<test::PanelTestHost>(QStringLiteral("Veyra Metadata"));
        m_widget = &m_host->AddPanel<VeyraItemsWidget>(classId, *settings);
        m_widget->GetTable().SetConnection(connection.get());
        m_host->resize(520, 320);
        m_host->show();
        // An EXPECT is needed here because the framework's ASSERT macros work only in functions
        // that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        m_widget->GetTable().Refresh();
        return m_widget->GetTable();
    }

    // Column 0 text and column 1 object name of each row.
    static QStringList Rows(const VeyraItemsWidgetImpl& table)
    {
        QStringList rows;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            const domain::Object* object = ToObject(table.GetData(row, 1));
            // A row without a project object gives an empty name, so an unmapped cloud item reads
            // "Gravel 10 | " with the trailing space kept.
            rows << table.GetString(row, 0) + " | " + (object ? QString::fromStdString(object->GetName()) : QString());
        }
        return rows;
    }

    // Selects both cells of each given row. The old selection is cleared first because the Select
    // calls add up, as the cases with two rows need; an empty list leaves nothing selected.
    static void SelectRows(VeyraItemsWidgetImpl& table, const std::vector<int>& rows)
    {
        table.clearSelection();
        for (const int row : rows) {
            table.Select(row, 0, row, 1);
        }
    }

    // Members are initialised in the order of their declaration, so this one brings up the
    // application before the document and the widgets that need it. The comma expression merely
    // turns the call into a value for the flag.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    // Both pointers refer to objects of the document's project and are not owned; the constructor
    // sets them.
    importexport::CartivoImportSettings* settings = nullptr;
    domain::Material* sand = nullptr;
    // Declared before m_host so that it is destroyed after it: the table holds a bare pointer to
    // this connection.
    std::unique_ptr<test::FakeVeyraConnection> connection;
    std::unique_ptr<test::PanelTestHost> m_host;
    VeyraItemsWidget* m_widget = nullptr;
};

TEST_F(VeyraItemsWidgetTest, CloudItemsInNaturalOrderThenUnmappedProjectItems)
{
    const std::string gravel9 = test::FakeVeyraConnection::IdText(*connection->materials[1]);
    m_document.Edit(QStringLiteral("Map"), [&] {
        settings->SetMaterial(gravel9, m_document.GetSample().rock, 1.0);
        // A cloud material the site no longer lists.
        settings->SetMaterial("ab000000-0000-0000-0000-0000000000ff", sand, 1.0);
    });
    VeyraItemsWidgetImpl& table = Open(domain::Material::ClassId());
    test::SaveScreenshot(*m_host, QStringLiteral("VeyraItemsWidget_materials"));
    // The null material is invisible and never listed.
    EXPECT_EQ(Rows(table), (QStringList {"gravel 9 | Rock", "Gravel 10 | ", "(None) | Fill", "(None) | Sand"}));
    // Column 0 carries the cloud id of its row, and a project-only row such as row 2 carries an
    // empty one.
    EXPECT_EQ(table.GetData(0, 0, VeyraItemsWidgetImpl::IdRole).toString().toStdString(), gravel9);
    EXPECT_EQ(table.GetData(2, 0, VeyraItemsWidgetImpl::IdRole).toString(), QString());
    // Only the project side of a cloud row can be edited. Row 3 has no cloud item to map, so its
    // column 1 is locked too.
    EXPECT_FALSE(table.IsEditable(0, 0));
    EXPECT_TRUE(table.IsEditable(0, 1));
    EXPECT_FALSE(table.IsEditable(3, 1));
}

TEST_F(VeyraItemsWidgetTest, TheActionsFollowWhatTheSelectedRowsHold)
{
    m_document.Edit(QStringLiteral("Map"), [&] {
        settings->SetMaterial(test::FakeVeyraConnection::IdText(*connection->materials[1]), sand, 1.0);
    });
    VeyraItemsWidgetImpl& table = Open(domain::Material::ClassId());
    ASSERT_EQ(Rows(table), (QStringList {"gravel 9 | Sand", "Gravel 10 | ", "(None) | Fill", "(None) | Rock"}));
    // Expected action states for one selection. Import needs a selected row with a cloud item,
    // export one with a project item, and remove one that holds both.
    struct Case {
        const char* name;
        std::vector<int> rows;
        bool import;
        bool exportToVeyra;
        bool remove;
    };
    // One fitting row is enough to enable an action. With rows 1 and 2, import is on for row 1 and
    // export for row 2, but neither row is a pair, so remove stays off.
    const Case cases[] = {
        {"project-only rows", {2, 3}, false, true, false},
        {"unmapped cloud row", {1}, true, false, false},
        {"mapped cloud row", {0}, true, true, true},
        {"unmapped cloud and project-only", {1, 2}, true, true, false},
        {"nothing", {}, false, false, false},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message; the EXPECT checks let the remaining cases
        // run.
        SCOPED_TRACE(c.name);
        SelectRows(table, c.rows);
        EXPECT_EQ(table.GetImportAction()->isEnabled(), c.import);
        EXPECT_EQ(table.GetExportAction()->isEnabled(), c.exportToVeyra);
        EXPECT_EQ(table.GetRemoveAction()->isEnabled(), c.remove);
    }
}

TEST_F(VeyraItemsWidgetTest, ExportingAProjectOnlyRowMakesOneCloudItemAndMapsIt)
{
    VeyraItemsWidgetImpl& table = Open(domain::Material::ClassId());
    // Nothing is mapped yet, so two cloud rows are followed by the three project materials, and
    // Sand is the last of the five.
    ASSERT_EQ(Rows(table)[4], "(None) | Sand");
    // Both cells of the row selected: still one write.
    SelectRows(table, {4});
    table.ExportToVeyra();
    table.Refresh();
    EXPECT_EQ(connection->writes, 1);
    ASSERT_EQ(connection->materials.size(), 3u);
    const std::string newId = test::FakeVeyraConnection::IdText(*connection->materials[2]);
    // The export also stores the mapping, at coefficient 1, under the id of the item it has just
    // added.
    EXPECT_EQ(settings->GetMaterial(newId), (std::pair<const domain::Material*, double>(sand, 1.0)));
    // The new cloud item takes the material's name and is sorted in with the cloud rows, which
    // moves Sand from row 4 to row 2. The next selection relies on that.
    EXPECT_EQ(Rows(table), (QStringList {"gravel 9 | ", "Gravel 10 | ", "Sand | Sand", "(None) | Fill", "(None) | Rock"}));

    // Exporting a mapped row writes a new version of its cloud item.
    SelectRows(table, {2});
    table.ExportToVeyra();
    EXPECT_EQ(connection->writes, 2);
    EXPECT_EQ(connection->materials.size(), 3u);
}

TEST_F(VeyraItemsWidgetTest, ChoosingAndRemovingMappings)
{
    VeyraItemsWidgetImpl& table = Open(domain::Material::ClassId());
    const std::string gravel10 = test::FakeVeyraConnection::IdText(*connection->materials[0]);
    // Choosing a project item in column 1 maps it at coefficient 1.
    table.SetData(1, 1, static_cast<const domain::Object*>(sand));
    table.Refresh();
    EXPECT_EQ(settings->GetMaterial(gravel10).first, sand);
    EXPECT_EQ(Rows(table), (QStringList {"gravel 9 | ", "Gravel 10 | Sand", "(None) | Fill", "(None) | Rock"}));

    // Choosing none unmaps; the project item is listed on its own again.
    ObjectItem none;
    // An item with a class but no object stands for the choice of none.
    none.classId = domain::Material::ClassId();
    table.SetData(1, 1, QVariant::fromValue(none));
    table.Refresh();
    EXPECT_EQ(settings->GetMaterial(gravel10).first, nullptr);
    EXPECT_EQ(Rows(table), (QStringList {"gravel 9 | ", "Gravel 10 | ", "(None) | Fill", "(None) | Rock", "(None) | Sand"}));

    // Editing a project-only row changes nothing.
    table.SetData(2, 1, static_cast<const domain::Object*>(sand));
    table.Refresh();
    // The count is 1 and not 0, although GetMaterial already gives null for "Gravel 10". That is
    // why the removal below is checked with IsMapped.
    EXPECT_EQ(settings->materials().size(), 1u);

    table.SetData(1, 1, static_cast<const domain::Object*>(sand));
    table.Refresh();
    // The selection mixes an unmapped cloud row, the mapped one and a project-only row; removing
    // has to undo the one pair and pass over the other two.
    SelectRows(table, {0, 1, 2});
    table.RemoveMapping();
    table.Refresh();
    EXPECT_FALSE(settings->IsMapped(gravel10));
    EXPECT_EQ(Rows(table), (QStringList {"gravel 9 | ", "Gravel 10 | ", "(None) | Fill", "(None) | Rock", "(None) | Sand"}));
}

TEST_F(VeyraItemsWidgetTest, AnImportTheConnectionRefusesEndsWithItsError)
{
    VeyraItemsWidgetImpl& table = Open(domain::Material::ClassId());
    // Project-only rows have nothing to import.
    SelectRows(table, {2});
    EXPECT_NO_THROW(table.ImportToProject());
    // The fake's items were never listed by the service.
    SelectRows(table, {0});
    // Caught by hand because the error code matters, not just the type. Without the added failure,
    // an import that returned quietly would pass.
    try {
        table.ImportToProject();
        ADD_FAILURE() << "no error";
    } catch (const importexport::Exception& error) {
        EXPECT_EQ(error.GetCode(), importexport::ExceptionCode::INVALID_ID);
    }
}

TEST_F(VeyraItemsWidgetTest, RegionsPairWithLocationsAtAllLevels)
{
    connection->regions.push_back(test::FakeVeyraConnection::MakeItem<importexport::VeyraLocation>("Pit", 7));
    const domain::test::SampleProject& sample = m_document.GetSample();
    m_document.Edit(QStringLiteral("Map"), [&] {
        settings->SetObject(test::FakeVeyraConnection::IdText(*connection->regions[0]), sample.sectionA);
    });
    VeyraItemsWidgetImpl& table = Open(domain::Location::ClassId());
    test::SaveScreenshot(*m_host, QStringLiteral("VeyraItemsWidget_locations"));
    // The sample's full list of locations is not spelled out here. The test relies on cloud rows
    // coming first, so row 0 is the region, and looks for the two sections by name.
    const QStringList rows = Rows(table);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0], "Pit | " + QString::fromStdString(sample.sectionA->GetName()));
    EXPECT_TRUE(rows.contains("(None) | " + QString::fromStdString(sample.sectionB->GetName())));
    EXPECT_FALSE(rows.contains("(None) | " + QString::fromStdString(sample.sectionA->GetName())));

    SelectRows(table, {0});
    table.ExportToVeyra();
    // The region is already mapped, so the export updates it in place: one write, still one
    // region, and its name changes from "Pit" to that of the section.
    EXPECT_EQ(connection->writes, 1);
    EXPECT_EQ(connection->regions.size(), 1u);
    EXPECT_EQ(connection->regions[0]->name, sample.sectionA->GetName());
}

} // namespace
} // namespace hl::gui
