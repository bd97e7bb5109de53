/*
 * Expands bracketed placeholders such as [page] and [name] for an object, with and without a view,
 * then edits texts through the widgets that offer those fields. Each test gets its own sample
 * document, whose cut and fill tasks supply the names to insert. The tests change names and
 * properties inside Edit, while typing into an object's text edit commits by itself. Undo counts
 * and the last step's description show which of the two wrote.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/Placeholders.h"
#include "gui/widgets/ObjectTextEdit.h"
#include "gui/widgets/TextEdit.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using hl::gui::TextEdit;
namespace test = hl::gui::test;

class PlaceholderTextTest : public ::testing::Test {
protected:
    // Runs while the document, manager and view still exist, as gtest destroys the fixture only
    // afterwards.
    void TearDown() override { test::RemoveTestContexts(); }

    // The lambda fills a local pointer, so the result is set only because Edit runs the lambda
    // before it returns.
    hl::domain::Task* MakeUnnamedTask()
    {
        hl::domain::Task* task = nullptr;
        m_document.Edit("Task", [&] {
            task = hl::serialization::Create<hl::domain::Task>(*m_document.GetProject().rootTask());
            task->SetName("");
        });
        return task;
    }

    QString LastStep() { return m_document.GetDocument().GetLastChangeDescription(); }

    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    // Declared after the manager it is constructed with; members are built in this order and
    // destroyed in reverse.
    hl::gui::PlaceholderDocumentView m_view {m_manager, hl::presentation::GanttViewSettings::ClassId()};
};

TEST_F(PlaceholderTextTest, PlaceholdersExpandOnceFromLeftToRight)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    const QString className = hl::gui::ClassIdTranslator::GetTable().GetName(hl::domain::Task::ClassId(), false);
    // The table fixes three rules. Page fields give nothing without a view. [PAGE] and [CLASSNAME]
    // match in capitals, but the property [Name] does not stand in for [name]. An unknown field
    // vanishes and leaves the text around it, so "a [foo] b" keeps both spaces, while empty
    // brackets stay as written.
    const struct {
        const char* text;
        bool withView;
        QString expected;
    } cases[] = {
        {"Page [page] of [pages]", true, "Page 3 of 12"},
        {"[PAGE]", true, "3"},
        {"Page [page]", false, "Page "},
        {"a [foo] b", true, "a  b"},
        {"[]", true, "[]"},
        {"[[page]]", true, "]"},
        // A name runs to the first closing bracket and may hold an opening one.
        {"[[page]", true, ""},
        {"[]x[page]", true, "[]x3"},
        {"[page][pages]", true, "312"},
        {"a]b[page", true, "a]b[page"},
        {"[][]", true, "[][]"},
        {"[Name]", false, ""},
        {"[CLASSNAME]", false, className},
        {"[name]", false, "Cut"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hl::gui::ReplacePlaceholders(c.text, c.withView ? &m_view : nullptr, 3, 12, cut), c.expected)
            << c.text;
    }
    // The new name itself holds two fields, so a second pass over the result would show up as a
    // lost [x] and a 3.
    m_document.Edit("Bracketed", [&] { cut->SetName("[x] [page]"); });
    EXPECT_EQ(hl::gui::ReplacePlaceholders("[name]", &m_view, 3, 12, cut), "[x] [page]")
        << "an inserted text is not expanded again";
}

// Labels expand the same templates for thousands of objects, and a template
// is parsed once: each expansion still answers for its own object and page,
// also after more templates came than are kept, and for a long text.
TEST_F(PlaceholderTextTest, ATemplateParsedOnceAnswersForEachObjectAndPage)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    hl::domain::Task* fill = m_document.GetSample().fillTask;
    const QString longText = QString(300, QLatin1Char('x')) + QStringLiteral(" [name] [page]");
    // Each round brings the same 100 templates again, so rounds two and three meet texts already
    // expanded in round one.
    for (int round = 0; round < 3; ++round) {
        for (int index = 0; index < 100; ++index) {
            const QString text = QStringLiteral("[name] %1 [page]").arg(index);
            // One arg() call replaces both %1 marks: index 7 gives "Cut 7 7", the first 7 from the
            // template's own text and the second from the page.
            EXPECT_EQ(hl::gui::ReplacePlaceholders(text, &m_view, index, 12, cut), QStringLiteral("Cut %1 %1").arg(index));
            // The same text straight afterwards with another object and no view: a result kept
            // from the line above would show Cut or a page number. The space before [page] remains
            // at the end.
            EXPECT_EQ(hl::gui::ReplacePlaceholders(text, nullptr, index, 12, fill), QStringLiteral("Fill %1 ").arg(index));
        }
        EXPECT_EQ(hl::gui::ReplacePlaceholders("[name]", nullptr, -1, -1, cut), "Cut");
        EXPECT_EQ(hl::gui::ReplacePlaceholders("[name]", nullptr, -1, -1, fill), "Fill");
        EXPECT_EQ(hl::gui::ReplacePlaceholders(longText, &m_view, 7, 12, fill), QString(300, QLatin1Char('x')) + " Fill 7");
    }
}

TEST_F(PlaceholderTextTest, AnUnnamedObjectTakesTheProjectsNameUnlessItHasAComment)
{
    hl::domain::Project& project = m_document.GetProject();
    m_document.Edit("Project name", [&] { project.SetName("Road 7"); });
    hl::domain::Task* task = MakeUnnamedTask();
    // Without automatic names an unnamed object's name is empty.
    const hl::domain::Project::AutonameFunction autonames = project.GetAutonameFunction();
    project.SetAutonameFunction({});
    // An empty name falls back to the project's name, which was set above.
    EXPECT_EQ(hl::gui::ReplacePlaceholders("[name]", nullptr, -1, -1, task), "Road 7");
    m_document.Edit("Comment", [&] { task->SetProperty("comment", std::string("wet")); });
    // With a comment the name expands to a space and the memo sign, and the project's name no
    // longer steps in.
    EXPECT_EQ(hl::gui::ReplacePlaceholders("[name]", nullptr, -1, -1, task), QStringLiteral(" \U0001F4DD"));
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached either
    // way.
    project.SetAutonameFunction(autonames);
}

TEST_F(PlaceholderTextTest, ExpansionsNestedDeeperThanSixGiveAnEmptyText)
{
    // Each automatic name expands its parent's name inside its own
    // expansion: the eighth task of a chain is named seven levels deep.
    hl::domain::Project& project = m_document.GetProject();
    std::vector<hl::domain::Task*> chain;
    m_document.Edit("Chain", [&] {
        project.SetProperty("defaultTaskName", std::string("<[taskParent]>"));
        hl::domain::Task* parent = project.rootTask();
        for (int i = 0; i < 8; ++i) {
            parent = hl::serialization::Create<hl::domain::Task>(*parent);
            chain.push_back(parent);
        }
        // Only the first task has a name of its own; the other seven take theirs from the
        // template, one pair of brackets per level.
        chain.front()->SetName("Top");
    });
    EXPECT_EQ(QString::fromStdString(chain[1]->GetName()), "<Top>");
    EXPECT_EQ(QString::fromStdString(chain[6]->GetName()), "<<<<<<Top>>>>>>");
    // Naming chain[7] is call one, chain[6] call two, and so on to chain[2] as call six. Call
    // seven, for chain[1], returns an empty text, so six pairs of brackets remain and "Top" is
    // never reached. chain[6] needs just six calls and still gets it.
    EXPECT_EQ(QString::fromStdString(chain[7]->GetName()), "<<<<<<>>>>>>") << "the seventh call gave nothing";
}

TEST_F(PlaceholderTextTest, AnObjectTextEditCommitsEachChangeAndReloadsWithoutWriting)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    std::unique_ptr<hl::gui::ObjectTextEdit> edit(
        hl::gui::MakeObjectTextEdit(*cut, "comment", TextEdit::PlainText, hl::domain::Task::ClassId(), nullptr));
    ASSERT_NE(edit, nullptr);
    const int steps = m_document.GetUndoCount();
    // Three keys make three undo steps: typing is not gathered into one step, and no focus change
    // is needed to commit.
    QTest::keyClicks(edit->GetTextEdit(), "abc");
    EXPECT_EQ(m_document.GetUndoCount(), steps + 3);
    EXPECT_EQ(cut->comment(), "abc");
    EXPECT_EQ(LastStep(), "Changed: Comment");

    m_document.Edit("Elsewhere", [&] { cut->SetProperty("comment", std::string("from elsewhere")); });
    // Counted after the outside edit, so the comparison below sees only what Reload adds. Reload
    // replaces the shown text, and that change must not be committed as if it were typed.
    const int afterElsewhere = m_document.GetUndoCount();
    edit->Reload();
    EXPECT_EQ(edit->GetText(), "from elsewhere");
    EXPECT_EQ(m_document.GetUndoCount(), afterElsewhere);

    // The maker answers null for "completion" as well as for an unknown property name, so a caller
    // has to check the result before using it.
    EXPECT_EQ(hl::gui::MakeObjectTextEdit(*cut, "completion", TextEdit::SingleLine, {}, nullptr), nullptr);
    EXPECT_EQ(hl::gui::MakeObjectTextEdit(*cut, "noSuchProperty", TextEdit::SingleLine, {}, nullptr), nullptr);
}

TEST_F(PlaceholderTextTest, AnEmptiedRichTextIsStoredEmpty)
{
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    m_document.Edit("Comment", [&] { cut->SetProperty("comment", std::string("<b>dry</b>")); });
    std::unique_ptr<hl::gui::ObjectTextEdit> edit(
        hl::gui::MakeObjectTextEdit(*cut, "comment", TextEdit::RichText, hl::domain::Task::ClassId(), nullptr));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->GetText().contains("dry"));
    // Clearing commits like typing does. An empty QTextEdit still yields a full HTML skeleton from
    // toHtml(), so the stored comment must be tested for being really empty, not just for showing
    // no text.
    edit->GetTextEdit()->clear();
    EXPECT_EQ(cut->comment(), "");
    EXPECT_EQ(edit->GetText(), "");
}

TEST_F(PlaceholderTextTest, TheFieldsListOffersPageFieldsOnlyForPageTexts)
{
    TextEdit page(TextEdit::RichText, {}, nullptr);
    TextEdit label(TextEdit::SingleLine, hl::domain::Task::ClassId(), nullptr);
    EXPECT_EQ(page.GetFieldsComboBox()->itemData(0).toString(), "[page]");
    // findData() returns -1 for a missing entry, so the bound of 9 proves both that [name] is
    // listed and that at least nine entries come before it.
    EXPECT_GE(page.GetFieldsComboBox()->findData("[name]"), 9) << "the project's properties follow";
    EXPECT_EQ(label.GetFieldsComboBox()->findData("[page]"), -1);
    EXPECT_GE(label.GetFieldsComboBox()->findData("[duration]"), 0);

    // setText() leaves the cursor at the end, which is why the field lands behind "Task ".
    label.GetLineEdit()->setText("Task ");
    label.GetFieldsComboBox()->setCurrentIndex(label.GetFieldsComboBox()->findData("[duration]"));
    // Inserts the data of the chosen entry, "[duration]", not the caption the list shows.
    label.InsertField();
    EXPECT_EQ(label.GetText(), "Task [duration]");

    page.resize(520, 220);
    page.SetText("Page <b>[page]</b> of [pages]");
    page.show();
    // Lets the pending show and layout events run before the widget is grabbed.
    QApplication::processEvents();
    EXPECT_NE(page.findChild<QToolBar*>(), nullptr);
    page.grab().save(test::GetTestArtifactsFolder() + "/text-edit-rich-text.png");
}

} // namespace
