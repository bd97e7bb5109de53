/*
 * Maps the objects of a source project onto those of the open project through the import mapping
 * page and checks the tree, the stored mappings and the resulting import. Two projects are in
 * play: the source project fills the rows, while the targets in column 4 belong to the open
 * project. Tests open the page in a wizard, tick rows or set targets through the tree items, and
 * read the result back from the tree or the importer. Where validatePage() is called, the test
 * first starts a transaction, as the import writes into the open project.
 */
#include "GraphicalViewTestSupport.h"
#include "ImportWorkspaceSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ExceptionCodeTranslator.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/importing/ImportMappingPage.h"
#include "gui/widgets/DateTimeEdit.h"

#include "date/Exception.h"
#include "domain/Task.h"
#include "importexport/OstrelProjectImporter.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <QWizard>

#include <memory>

namespace hl::gui {
namespace {

// Compares the whole text of column 0 at every depth and returns the first match, so a test should
// ask for texts that occur once in the tree.
QTreeWidgetItem* FindRow(QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.front();
}

// The source workspace: a plan of its own (the sample plan again, so names
// match the open project's) in an object manager of its own, with two more
// materials and a task of each, kept inside one open transaction as the
// wizard's workspace is.
class ImportMappingPageTest : public ::testing::Test {
protected:
    ImportMappingPageTest()
    {
        RegisterCustomTypes();
        domain::Project& source = m_source.GetProject();
        m_sample = domain::test::BuildSampleProject(source);
        // The names are made in the wrong order and with mixed case on purpose: a plain text sort
        // would put "Sand 10" before "sand 9".
        for (const char* name : {"Sand 10", "sand 9"}) {
            auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&source));
            material->SetName(name);
            material->SetUnit("t");
            // Stations 0 to 100 with 2.0 per metre give 100 x 2.0 = 200, the "200 t" listed for
            // "sand 9".
            domain::test::AddSampleTask(source, *material, *m_sample.sectionA, 0.0, 100.0, 2.0)->SetName(
                std::string("Task of ") + name);
        }
        // The page keeps its policy and dates in QSettings, which outlive the test. They are
        // cleared before and after, so that no test starts with the choices of another.
        QSettings().remove(QStringLiteral("Properties"));
    }

    ~ImportMappingPageTest() override { QSettings().remove(QStringLiteral("Properties")); }

    // A plain wizard with the page, entered once.
    ImportMappingPage& Open()
    {
        // On a second call the new wizard replaces the old one, which is deleted together with its
        // page. Items and references taken from the old page must not be used afterwards.
        m_wizard = std::make_unique<QWizard>();
        m_page = new ImportMappingPage(m_source.GetProject(), m_wizard.get());
        m_wizard->addPage(m_page);
        m_wizard->resize(760, 560);
        m_wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wizard.get()));
        return *m_page;
    }

    QTreeWidgetItem& Row(const QString& text)
    {
        QTreeWidgetItem* row = FindRow(*m_page->GetTree(), text);
        EXPECT_NE(row, nullptr) << text.toStdString();
        // Stands in for a missing row, so that the failure is recorded and the calling line does
        // not dereference null. The item is shared between calls.
        static QTreeWidgetItem none;
        return row ? *row : none;
    }

    static bool Ticked(const QTreeWidgetItem& row) { return row.checkState(0) == Qt::Checked; }

    // Column 4 holds the target as an object item. It is looked up in the open project, and null
    // means that the row will become a new object.
    const domain::Object* Target(const QTreeWidgetItem& row) const
    {
        return ToObject(row.data(4, Qt::EditRole), GetProject());
    }

    // Declared first so that the application is there before the document and the wizard are
    // built.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    test::ImportWorkspace m_source;
    domain::test::SampleProject m_sample;
    // Declared after both projects, so the wizard and its page are destroyed before the data they
    // show.
    std::unique_ptr<QWizard> m_wizard;
    ImportMappingPage* m_page = nullptr;
};

TEST_F(ImportMappingPageTest, ClassesAndObjectsAreListedWithTheirDetails)
{
    ImportMappingPage& page = Open();
    test::SaveScreenshot(*m_wizard, QStringLiteral("ImportMappingPage"));
    QTreeWidget& tree = *page.GetTree();
    ASSERT_GE(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Locations");
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Materials");
    EXPECT_EQ(tree.topLevelItem(2)->text(0), "Tasks");
    EXPECT_EQ(tree.topLevelItem(2)->text(1), "Material");
    EXPECT_EQ(tree.topLevelItem(2)->text(3), "Location");
    EXPECT_TRUE(tree.topLevelItem(2)->font(0).bold());

    // Natural order, case ignored.
    const QTreeWidgetItem* materials = tree.topLevelItem(1);
    QStringList names;
    for (int i = 0; i < materials->childCount(); ++i) {
        names << materials->child(i)->text(0);
    }
    // Numbers inside names are compared by value, so 9 comes before 10, and "sand" and "Sand" sort
    // as the same word.
    EXPECT_EQ(names, (QStringList {"Fill", "Rock", "sand 9", "Sand 10"}));
    // Locations nest under their parent location.
    EXPECT_EQ(Row("Section A").parent(), &Row("Road"));

    // Matched by name onto the open project's material; new ones "(Add)".
    EXPECT_TRUE(Ticked(Row("Rock")));
    // The row stands for the source's rock, but its target is the rock of the open project: two
    // objects joined by their name.
    EXPECT_EQ(Target(Row("Rock")), m_document.GetSample().rock);
    EXPECT_EQ(Target(Row("sand 9")), nullptr);
    EXPECT_EQ(Row("sand 9").data(4, Qt::EditRole).value<ObjectItem>().noneText, "(Add)");
    EXPECT_EQ(Row("sand 9").text(1), "200 t");
    EXPECT_EQ(Row("Rock").text(1), "5000 m3");
    // A task names the target of its material and its stations.
    EXPECT_EQ(Row("Cut").text(1), "Rock");
    EXPECT_EQ(Row("Task of sand 9").text(1), "sand 9");
    EXPECT_EQ(Row("Task of sand 9").text(3), "Section A (0 m - 100 m)");
}

TEST_F(ImportMappingPageTest, AnUntickedMaterialDisablesItsTasksWhoseMappingsSurvive)
{
    ImportMappingPage& page = Open();
    // The reference is used across all the ticks below, so the page has to update its rows in
    // place and not build them again.
    QTreeWidgetItem& task = Row("Task of sand 9");
    ASSERT_TRUE(Ticked(task));
    Row("sand 9").setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Ticked(Row("sand 9")));
    EXPECT_FALSE(Ticked(task));
    EXPECT_TRUE(task.isDisabled());
    EXPECT_FALSE(task.flags() & Qt::ItemIsEditable);
    EXPECT_EQ(task.text(1), "");
    Row("sand 9").setCheckState(0, Qt::Checked);
    // Ticking the material brings its task back ticked, without a tick on the task itself.
    EXPECT_TRUE(Ticked(task));
    EXPECT_FALSE(task.isDisabled());

    // Excluding the class disables its rows; their mappings stay.
    QTreeWidgetItem& materials = Row("Materials");
    materials.setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Ticked(Row("Rock")));
    EXPECT_TRUE(Row("Rock").isDisabled());
    // Unticking a class only disables its rows. UncheckAll() below goes further and removes the
    // mapping itself, which is why the old target cannot come back.
    EXPECT_TRUE(page.GetImporter()->GetMapping(*m_sample.rock).has_value());
    materials.setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Ticked(Row("Rock")));

    page.UncheckAll();
    EXPECT_FALSE(Ticked(Row("Rock")));
    EXPECT_FALSE(page.GetImporter()->GetMapping(*m_sample.rock).has_value());
    page.CheckAll();
    EXPECT_TRUE(Ticked(Row("Rock")));
    EXPECT_TRUE(Ticked(Row("Materials")));
    // A mapping made again by "Check all" is a new object.
    EXPECT_EQ(Target(Row("Rock")), nullptr);
}

TEST_F(ImportMappingPageTest, ATickOrATargetReachesEverySelectedRow)
{
    Open();
    Row("sand 9").setSelected(true);
    Row("Sand 10").setSelected(true);
    Row("Cut").setSelected(true);
    // The rows selected are two materials and a task. Changing one selected row changes them all,
    // across classes.
    Row("Sand 10").setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Ticked(Row("sand 9")));
    EXPECT_FALSE(Ticked(Row("Sand 10")));
    EXPECT_FALSE(Ticked(Row("Cut")));
    Row("sand 9").setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Ticked(Row("sand 9")));
    EXPECT_TRUE(Ticked(Row("Sand 10")));
    EXPECT_TRUE(Ticked(Row("Cut")));

    // A target of one class: the other class's rows become new objects.
    ObjectItem fill;
    fill.classId = domain::Material::ClassId();
    fill.objectId = m_document.GetSample().fill->GetObjectId();
    // Set on one row but meant for the whole selection. A material cannot be the target of the
    // task "Cut", so that row stays ticked and loses its target.
    Row("sand 9").setData(4, Qt::EditRole, QVariant::fromValue(fill));
    EXPECT_EQ(Target(Row("sand 9")), m_document.GetSample().fill);
    EXPECT_EQ(Target(Row("Sand 10")), m_document.GetSample().fill);
    EXPECT_TRUE(Ticked(Row("Cut")));
    EXPECT_EQ(Target(Row("Cut")), nullptr);
    // The task names the target of its material now.
    EXPECT_EQ(Row("Task of sand 9").text(1), "Fill");

    // A rename in the tree reaches the source object.
    Row("Rock").setText(0, "Granite");
    // The source object itself is renamed, at once and without the import being run.
    EXPECT_EQ(m_sample.rock->GetName(), "Granite");
}

TEST_F(ImportMappingPageTest, UpdatePoliciesHideTaskTargetsAndThePolicyIsKeptPerProject)
{
    ImportMappingPage& page = Open();
    // Under the first policy a task has a target to choose. An invalid value in column 4 is how
    // the page shows that there is none.
    ASSERT_TRUE(Row("Cut").data(4, Qt::EditRole).isValid());
    EXPECT_FALSE(page.GetStartEdit()->isEnabled());
    for (const int policy : {1, 2}) {
        SCOPED_TRACE(policy);
        page.GetPolicyButton(policy)->setChecked(true);
        EXPECT_FALSE(Row("Cut").data(4, Qt::EditRole).isValid());
        EXPECT_TRUE(Row("Rock").data(4, Qt::EditRole).isValid());
        // Policies 1 and 2 both hide the task targets, but only policy 2 enables the start date.
        EXPECT_EQ(page.GetStartEdit()->isEnabled(), policy == 2);
        // The choice is stored as soon as the button is checked, under the open project and not
        // the source.
        EXPECT_EQ(ReadObjectSetting(m_document.GetProject(), "ImportMappingPage/taskImportPolicy", 0).toInt(), policy);
    }
    page.GetPolicyButton(0)->setChecked(true);
    EXPECT_TRUE(Row("Cut").data(4, Qt::EditRole).isValid());

    page.GetPolicyButton(1)->setChecked(true);
    // The editor is disabled under policy 1, but that stops only the user; a date set from code is
    // still kept.
    page.GetStartEdit()->SetDate(date::Date(2024, 6, 3));
    // Builds a fresh page, so the values checked next can only come from what was stored. From
    // here m_page must be used, as the reference taken above belongs to the deleted page.
    Open();
    EXPECT_TRUE(m_page->GetPolicyButton(1)->isChecked());
    EXPECT_EQ(m_page->GetStartEdit()->GetDate(), date::Date(2024, 6, 3));
}

TEST_F(ImportMappingPageTest, ActualsNeedAValidPeriodInOrder)
{
    ImportMappingPage& page = Open();
    page.GetPolicyButton(2)->setChecked(true);
    // Each refused period must leave this count unchanged, so the check has to come before any
    // task is created.
    const std::size_t tasksBefore = m_document.GetProject().GetTasks(true).size();
    struct Case {
        const char* name;
        date::Date start;
        date::Date finish;
        const char* message;
    };
    const Case cases[] = {
        {"finish before start", date::Date(2024, 6, 10), date::Date(2024, 6, 3), "Start time is later than finish time"},
        {"no start", date::Date(), date::Date(2024, 6, 3), "The start date of the actuals is not valid"},
        {"no finish", date::Date(2024, 6, 3), date::Date(), "The finish date of the actuals is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.GetStartEdit()->SetDate(c.start);
        page.GetFinishEdit()->SetDate(c.finish);
        // Each case has a transaction of its own, which ends with the loop body and is not
        // committed.
        const auto transaction = StartTransaction();
        try {
            page.validatePage();
            // Reached only when validatePage() returns, that is when it does not refuse the period
            // by throwing.
            ADD_FAILURE() << "accepted";
        } catch (const date::Exception& error) {
            EXPECT_EQ(ExceptionCodeTranslator::GetString(error), c.message);
        } catch (const hl::gui::Exception& error) {
            EXPECT_EQ(error.GetMessage(), c.message);
        }
        EXPECT_EQ(m_document.GetProject().GetTasks(true).size(), tasksBefore);
    }
    // The same day twice is a period.
    page.GetStartEdit()->SetDate(date::Date(2024, 6, 3));
    page.GetFinishEdit()->SetDate(date::Date(2024, 6, 3));
    const auto transaction = StartTransaction();
    EXPECT_TRUE(page.validatePage());
    EXPECT_EQ(page.GetImporter()->m_taskImportPolicy, importexport::OstrelProjectImporter::IMPORT_ACTUALS);
}

TEST_F(ImportMappingPageTest, FinishImportsTheTickedObjects)
{
    ImportMappingPage& page = Open();
    // Unticking the material is enough to keep its task out as well.
    Row("Sand 10").setCheckState(0, Qt::Unchecked);
    const std::size_t materials = m_document.GetProject().GetMaterials().size();
    const std::size_t tasks = m_document.GetProject().GetTasks(true).size();
    const auto transaction = StartTransaction();
    EXPECT_TRUE(page.validatePage());
    // The page only fills the open transaction; committing it is left to the caller.
    transaction->Commit(QStringLiteral("Import"));
    // "sand 9" comes new; Rock and Fill merge; "Sand 10" and its task stay out.
    EXPECT_EQ(m_document.GetProject().GetMaterials().size(), materials + 1);
    // One of the three is "Task of sand 9" and the other two come from the sample plan. Their
    // materials merge into existing ones, but the tasks themselves are added.
    EXPECT_EQ(m_document.GetProject().GetTasks(true).size(), tasks + 3);
}

} // namespace
} // namespace hl::gui
