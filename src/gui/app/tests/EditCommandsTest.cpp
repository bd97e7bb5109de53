/*
 * Runs copy, cut, paste, bold, duplicate, delete and rename on the sample document and checks both
 * the resulting objects and the undo steps. The usual course is to select objects, remember the
 * undo count, run the command on the view, and then read the selection, the parents and the last
 * change description. Paste and Duplicate leave their results selected, so the selection is how
 * the tests get hold of new objects.
 */
#include "MainWindowTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/dialogs/DialogInstallation.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/widgets/RenameDialog.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"
#include "serialization/ObjectFactory.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using hl::gui::ObjectSet;
namespace test = hl::gui::test;

class EditCommandsTest : public ::testing::Test {
protected:
    // The remove, rename and go-to dialogs, as the main window installs them.
    void SetUp() override { hl::gui::InstallDialogs(); }
    void TearDown() override { test::RemoveTestContexts(); }

    // Gives null when the parent is not a task, so comparing the result with a task also checks
    // the kind of parent.
    hl::domain::Task* ParentOf(const hl::domain::Object* object) const
    {
        return dynamic_cast<hl::domain::Task*>(object->parent());
    }

    // A wrong count is reported but does not stop the test. An empty selection gives null, and
    // with several objects the first in set order comes back.
    hl::domain::Object* OnlySelected() const
    {
        EXPECT_EQ(m_view.GetSelection().size(), 1u);
        return m_view.GetSelection().empty() ? nullptr : *m_view.GetSelection().begin();
    }

    QString LastStep() { return m_document.GetDocument().GetLastChangeDescription(); }

    // The order matters: members are destroyed in reverse, so the view goes before its manager,
    // and both go before the document.
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    hl::gui::PlaceholderDocumentView m_view {m_manager, hl::presentation::GanttViewSettings::ClassId()};
};

TEST_F(EditCommandsTest, PastingACopiedTaskTwiceNestsTheSecondCloneInTheFirst)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    m_view.Select({cut});
    m_view.Copy();
    const int steps = m_document.GetUndoCount();

    m_view.OnPaste();
    // The copied task is still selected at the first paste, yet it does not take its own clone,
    // which lands under the root task. That clone is then the selection, so the second paste goes
    // into it: root, first, second.
    hl::domain::Object* first = OnlySelected();
    ASSERT_NE(first, cut);
    EXPECT_EQ(ParentOf(first), m_document.GetProject().rootTask()) << "the source itself is no target";
    EXPECT_EQ(LastStep(), "Paste 1 object(s)");

    m_view.OnPaste();
    hl::domain::Object* second = OnlySelected();
    EXPECT_EQ(ParentOf(second), first);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 2);
}

TEST_F(EditCommandsTest, ACutTaskMovesOnceUnderTheSelectedTask)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    hl::domain::Task* fill = m_document.GetSample().fillTask;
    // The id is kept because it still identifies the task after the move. The checks below look
    // objects up by id instead of relying on the earlier pointers.
    const boost::uuids::uuid cutId = cut->GetObjectId();
    m_view.Select({cut});
    m_view.Cut();
    m_view.Select({fill});
    const int steps = m_document.GetUndoCount();

    m_view.OnPaste();
    EXPECT_EQ(OnlySelected()->GetObjectId(), cutId) << "a cut object moves, it is not cloned";
    EXPECT_EQ(ParentOf(hl::gui::FindObject(cutId))->GetObjectId(), hl::gui::FindObject(fill->GetObjectId())->GetObjectId());
    EXPECT_EQ(LastStep(), "Paste 1 object(s)");
    EXPECT_TRUE(m_view.GetCopiedObjects().empty());

    // The first paste emptied the copied objects, so this one has nothing to do and adds no undo
    // step: the count stays at steps + 1.
    m_view.OnPaste();
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1) << "what was cut is pasted once";
}

TEST_F(EditCommandsTest, PastingATaskWithItsSubtaskKeepsTheirHierarchy)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    hl::domain::Task* child = nullptr;
    // The new task gets the cut task as its parent, so the selection below holds a parent and its
    // own child.
    m_document.Edit("Subtask", [&] { child = hl::serialization::Create<hl::domain::Task>(*cut); });
    m_view.Select({cut, child});
    m_view.Copy();
    m_view.Select({m_document.GetSample().fillTask});
    m_view.OnPaste();
    ASSERT_EQ(m_view.GetSelection().size(), 2u);
    int nested = 0;
    for (hl::domain::Object* pasted : m_view.GetSelection()) {
        // Of the two pasted tasks, one must have the other as its parent and is counted. The other
        // must sit directly under the fill task. Had the hierarchy been flattened, both would take
        // the else branch and nested would stay 0.
        if (m_view.GetSelection().count(ParentOf(pasted))) {
            ++nested;
        } else {
            EXPECT_EQ(ParentOf(pasted), m_document.GetSample().fillTask);
        }
    }
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(LastStep(), "Paste 2 object(s)");
}

TEST_F(EditCommandsTest, BoldMakesATextBoxAllBoldAndSetsOtherObjectsInOneStep)
{
    hl::presentation::TextBox* box = nullptr;
    m_document.Edit("Text box", [&] {
        auto* settings = hl::gui::GetSettings()->ganttViewSettings();
        box = hl::serialization::Create<hl::presentation::TextBox>("Hello <i>world</i>", 0.0, 0.0, 100, 20, *settings);
    });
    hl::domain::Material* rock = m_document.GetSample().rock;
    // A text box and a material are selected together, because bold is stored differently for each
    // but must still make a single undo step.
    m_view.Select({box, rock});
    const int steps = m_document.GetUndoCount();

    m_view.SetFontBold(true);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Change font bold");
    EXPECT_TRUE(rock->GetProperty<bool>("fontBold", false));
    EXPECT_FALSE(box->GetProperty("fontBold")) << "a text box keeps its format in its text";

    QTextDocument text;
    // The stored text is parsed instead of compared as a string, so the check depends on the
    // resulting format and not on how the markup is written.
    text.setHtml(QString::fromStdString(box->text()));
    EXPECT_EQ(text.toPlainText(), "Hello world");
    int fragments = 0;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            ++fragments;
            // 75 is the value of QFont::Bold on the 0 to 99 weight scale. Each fragment is a run
            // of one format, so "Hello " and the italic "world" are checked separately.
            EXPECT_EQ(it.fragment().charFormat().fontWeight(), 75) << it.fragment().text().toStdString();
        }
    }
    EXPECT_GE(fragments, 2) << "the italic part stays a fragment of its own";
}

TEST_F(EditCommandsTest, DuplicateAndDeletePassOverTheProject)
{
    hl::domain::Material* material = nullptr;
    m_document.Edit("Material", [&] {
        // The cast passes the project to Create as a plain Object pointer.
        material = hl::serialization::Create<hl::domain::Material>(
            static_cast<hl::domain::Object*>(&m_document.GetProject()));
    });
    const boost::uuids::uuid id = material->GetObjectId();
    m_view.Select({material, &m_document.GetProject()});
    const int steps = m_document.GetUndoCount();

    m_view.Duplicate();
    EXPECT_EQ(LastStep(), "Clone objects");
    // Two objects were selected but only one clone comes back, so the project was passed over and
    // not copied.
    ASSERT_EQ(m_view.GetSelection().size(), 1u);
    EXPECT_NE((*m_view.GetSelection().begin())->GetObjectId(), id);

    // Duplicate moved the selection to the clone, so the original is looked up by its id and
    // selected again together with the project.
    m_view.Select({hl::gui::FindObject(id), &m_document.GetProject()});
    m_view.Delete();
    EXPECT_EQ(LastStep(), "Remove");
    EXPECT_EQ(hl::gui::FindObject(id), nullptr);
    EXPECT_NE(hl::gui::GetProject(), nullptr);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 2);
}

TEST_F(EditCommandsTest, RenamingExpandsTheTemplateForEachObject)
{
    hl::domain::Material* rock = m_document.GetSample().rock;
    // Each bracketed name is replaced by that property of the object, and the other characters
    // stay: "Rock" and "m3" give "Rock (m3)".
    hl::gui::RenameDialog::RenameObjects({rock}, "[name] ([unit])");
    EXPECT_EQ(rock->GetName(), "Rock (m3)");
    EXPECT_EQ(LastStep(), "Rename");
}

} // namespace
