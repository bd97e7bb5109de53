/*
 * Drives two settings panels against a sample document and checks the stored property, the text on
 * display and the undo count. The column tests share a settings object that SetUp creates in a
 * document edit, and the panel is built on it only afterwards. The name test builds its panel on
 * the document's project and walks the editors and a list of property names in parallel. Undo
 * counts are compared with a count taken just before the tested action, so steps made during
 * set-up do not matter.
 */
#include "GraphicalViewTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/PropertyValue.h"
#include "gui/panels/DefaultNamesWidget.h"
#include "gui/panels/ObjectGridViewColumnsWidget.h"
#include "gui/widgets/ObjectTextEdit.h"
#include "gui/widgets/OrderWidgetBase.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using hl::gui::DefaultNamesWidget;
using hl::gui::ObjectGridViewColumnsWidget;
using hl::presentation::ObjectGridViewSettings;
using Columns = ObjectGridViewSettings::Columns;
using namespace hl::gui::test;

class ObjectGridViewColumnsWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creation and filling happen in one edit, before the panel exists. The tests rely on this
        // start: "name", "startTime" and "quantity" in rows 0, 1 and 2.
        m_document.Edit(QStringLiteral("Grid"), [this] {
            m_settings = hl::serialization::Create<ObjectGridViewSettings>(
                static_cast<hl::domain::Object*>(hl::gui::GetSettings()), hl::domain::Task::ClassId());
            m_settings->SetProperty("columns", Columns {"name", "startTime", "quantity"});
        });
        m_panel = std::make_unique<ObjectGridViewColumnsWidget>(*m_settings, hl::domain::Task::ClassId());
        m_panel->resize(520, 420);
        m_panel->show();
    }

    QListWidget& Selected() const { return *m_panel->GetSelectedWidget()->GetListWidget(); }
    QString LastStep() { return m_document.GetDocument().GetLastChangeDescription(); }

    SampleViewDocument m_document;
    ObjectGridViewSettings* m_settings = nullptr;
    // Declared after the document so that it is destroyed first; it holds on to settings created
    // in that document.
    std::unique_ptr<ObjectGridViewColumnsWidget> m_panel;
};

TEST_F(ObjectGridViewColumnsWidgetTest, ShowsTheColumnsAndStoresANewOrderAtOnce)
{
    ASSERT_EQ(Selected().count(), 3);
    EXPECT_EQ(Selected().item(1)->data(Qt::UserRole).toString(), "startTime");
    SaveScreenshot(*m_panel, QStringLiteral("ObjectGridViewColumnsWidget"));

    // Taken after set-up, so the check below demands exactly one new step for the move. Row 2,
    // "quantity", changes places with "startTime" in row 1.
    const int steps = m_document.GetUndoCount();
    m_panel->GetSelectedWidget()->SetCurrentRow(2);
    // Clearing and then selecting row 2 leaves it as the only selected row, whatever SetCurrentRow
    // did to the selection.
    m_panel->GetSelectedWidget()->ClearSelection();
    m_panel->GetSelectedWidget()->SetRowSelected(2, true);
    m_panel->GetSelectedWidget()->MoveUp();
    EXPECT_EQ(m_settings->columns(), (Columns {"name", "quantity", "startTime"}));
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Set columns");
}

TEST_F(ObjectGridViewColumnsWidgetTest, ResetStoresTheDefaultsAndRemovingAllStoresNone)
{
    const Columns defaults = m_settings->GetDefaultColumns(hl::domain::Task::ClassId());
    // With empty defaults the reset would be hard to tell from clearing, and the removal further
    // down would have nothing to remove.
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(m_panel->GetDefaultColumns(), defaults);
    QPushButton* reset = nullptr;
    // The button is found by its tooltip; if several matched, the last would win. The assertion
    // after the loop stops the test before a null button is clicked.
    for (QPushButton* button : m_panel->findChildren<QPushButton*>()) {
        if (button->toolTip() == "Reset") {
            reset = button;
        }
    }
    ASSERT_NE(reset, nullptr);
    reset->click();
    EXPECT_EQ(m_settings->columns(), defaults);
    EXPECT_EQ(Selected().count(), static_cast<int>(defaults.size()));
    EXPECT_EQ(LastStep(), "Set columns");

    // Starts from the defaults just restored. An empty list has to be stored as such and not be
    // replaced by the defaults.
    Selected().selectAll();
    m_panel->RemoveSelectedItems();
    EXPECT_TRUE(m_settings->columns().empty());
    EXPECT_EQ(LastStep(), "Set columns");
}

class DefaultNamesWidgetTest : public ::testing::Test {
protected:
    SampleViewDocument m_document;
};

TEST_F(DefaultNamesWidgetTest, EachEditorShowsItsTemplateAndStoresEditsAsOneStep)
{
    hl::domain::Project& project = m_document.GetProject();
    DefaultNamesWidget panel(project);
    panel.resize(560, 420);
    panel.show();
    // The order must match that of GetEditors(), since both are read with the same index. The
    // edits further down count on it too: 1 is "defaultTaskName" and 3 is "defaultHaulName".
    const char* properties[] = {"defaultObjectName", "defaultTaskName", "defaultIntersectionName", "defaultHaulName",
        "defaultDependencyName", "defaultBaselineName"};
    // An assertion that ends the test, because the loop indexes the editors by row and would run
    // past a shorter list.
    ASSERT_EQ(panel.GetEditors().size(), std::size(properties));
    for (std::size_t row = 0; row < std::size(properties); ++row) {
        SCOPED_TRACE(properties[row]);
        hl::gui::ObjectTextEdit* editor = panel.GetEditors()[row];
        ASSERT_NE(editor, nullptr);
        // any_cast throws std::bad_any_cast if the property holds anything but a std::string, so
        // this checks the stored type as well as the text.
        EXPECT_EQ(editor->GetText().toStdString(), std::any_cast<std::string>(hl::gui::GetPropertyValue(project, QString::fromLatin1(properties[row]))));
    }
    QStringList labels;
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        labels.append(label->text());
    }
    for (const char* label : {"Objects:", "Tasks:", "Intersections:", "Hauls:", "Dependencies:", "Baselines:"}) {
        EXPECT_TRUE(labels.contains(label)) << label;
    }
    SaveScreenshot(panel, QStringLiteral("DefaultNamesWidget"));

    const int steps = m_document.GetUndoCount();
    panel.GetEditors()[1]->SetText(QStringLiteral("[material] at [location]"));
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(project.GetProperty("defaultTaskName", std::string()), "[material] at [location]");

    // Changed elsewhere, the template shows when the tab is shown again.
    m_document.Edit(QStringLiteral("Haul names"),
        [&project] { project.SetProperty("defaultHaulName", std::string("[source] to [destination]")); });
    // The editor made one step and the haul edit another, hence steps + 2 below. If Update()
    // stored the text it loads, the count would be higher.
    panel.Update();
    EXPECT_EQ(panel.GetEditors()[3]->GetText(), "[source] to [destination]");
    EXPECT_EQ(m_document.GetUndoCount(), steps + 2) << "reloading stores nothing";
}

} // namespace
