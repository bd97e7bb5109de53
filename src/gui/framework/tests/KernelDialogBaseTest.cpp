/*
 * Runs a small dialog derived from KernelDialogBase on a fresh document and looks at what reaches
 * the document's history. Typing changes the current document at once; accepting or applying turns
 * the changes into a step, and rejecting gives up what was not applied. Further tests cover the
 * remembered geometry, joined updates, the help key and the GUI transaction on its own.
 */
#include "DocumentTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/KernelDialogBase.h"
#include "gui/framework/Transaction.h"

#include "domain/Project.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

using hl::gui::Document;
using namespace hl::gui::test;

// An editing dialog with a field bound to the project's name.
class ProjectNameDialog : public hl::gui::KernelDialogBase<QDialog> {
public:
    explicit ProjectNameDialog(QWidget* parent = nullptr)
        : KernelDialogBase(QStringLiteral("Project name"), parent)
    {
        auto* layout = new QVBoxLayout(this);
        m_edit = new QLineEdit(this);
        layout->addWidget(m_edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // textEdited is sent for typing but not for setText(), so the tests have to type with
        // QTest::keyClicks. The project is renamed with each key, long before the dialog is
        // accepted.
        connect(m_edit, &QLineEdit::textEdited, this,
            [](const QString& text) { hl::gui::GetProject()->SetName(text.toStdString()); });
    }

    void Update() override { ++updates; }
    using KernelDialogBase::event;

    QLineEdit* m_edit = nullptr;
    int updates = 0;
};

class KernelDialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Document>(QString(), false);
        hl::gui::SetCurrentDocument(m_document.get());
    }
    // Clears the current document while m_document still exists; the fixture destroys it only
    // after TearDown.
    void TearDown() override { hl::gui::SetCurrentDocument(nullptr); }

    // Runs exec with the given hand acting on the shown dialog.
    static bool RunDialog(ProjectNameDialog& dialog, const std::function<void(ProjectNameDialog&)>& hand)
    {
        // exec() blocks, so the hand is queued beforehand and runs from the dialog's own event
        // loop.
        QTimer::singleShot(0, &dialog, [&] { hand(dialog); });
        try {
            // A rejected dialog leaves exec() by an exception, which becomes false below.
            return dialog.exec() == QDialog::Accepted;
        } catch (const hl::utils::UserCancelledException&) {
            return false;
        }
    }

    int CountSteps() const
    {
        // Walks from the head back to the first snapshot, which has no parent and is not counted,
        // so an unchanged document gives 0.
        int steps = 0;
        for (const hl::serialization::Snapshot* node = &m_document->GetStateManager().GetHistoryManager().GetHead();
             node->GetParent() != nullptr; node = node->GetParent()) {
            ++steps;
        }
        return steps;
    }

    DocumentTestAccount m_account;
    std::unique_ptr<Document> m_document;
};

TEST_F(KernelDialogBaseTest, AcceptedDialogIsOneStepNamedAfterItsTitle)
{
    ProjectNameDialog dialog;
    EXPECT_TRUE(RunDialog(dialog, [](ProjectNameDialog& shown) {
        QTest::keyClicks(shown.m_edit, "Road 7");
        shown.accept();
    }));
    EXPECT_EQ(m_document->GetProject()->GetName(), "Road 7");
    // The six keys renamed the project six times, yet they make up a single step.
    EXPECT_EQ(CountSteps(), 1);
    EXPECT_EQ(m_document->GetLastChangeDescription(), "Project name");
}

TEST_F(KernelDialogBaseTest, CancelThrowsAndRollsBackWhenTheDialogGoes)
{
    {
        // The inner block destroys the dialog before the checks, because the rollback is due by
        // then and not already at reject().
        ProjectNameDialog dialog;
        EXPECT_FALSE(RunDialog(dialog, [](ProjectNameDialog& shown) {
            QTest::keyClicks(shown.m_edit, "Never");
            shown.reject();
        }));
    }
    EXPECT_EQ(m_document->GetProject()->GetName(), "Unnamed project");
    EXPECT_EQ(CountSteps(), 0);
    EXPECT_FALSE(m_document->CanUndo());
}

TEST_F(KernelDialogBaseTest, ApplyApplyCancelLeavesTwoSteps)
{
    QSignalSpy modified(m_document.get(), &Document::Modified);
    {
        ProjectNameDialog dialog;
        EXPECT_FALSE(RunDialog(dialog, [](ProjectNameDialog& shown) {
            // The field keeps its text across the applies: "A" is applied, then "AB", and "ABC"
            // falls back to "AB".
            QTest::keyClicks(shown.m_edit, "A");
            shown.Apply(QStringLiteral("First apply"));
            QTest::keyClicks(shown.m_edit, "B");
            shown.Apply(QStringLiteral("Second apply"));
            QTest::keyClicks(shown.m_edit, "C");
            shown.reject();
        }));
        // While the dialog lives its transaction blocks saving in the background.
        m_document->SaveImpl(m_account.GetPath("during.qvp"));
        // Without the wait a missing file could just mean that a background write had not
        // finished.
        m_document->WaitForBackgroundWrites();
        EXPECT_FALSE(QFile::exists(m_account.GetPath("during.qvp")));
    }
    EXPECT_EQ(m_document->GetProject()->GetName(), "AB");
    EXPECT_EQ(CountSteps(), 2);
    EXPECT_EQ(m_document->GetLastChangeDescription(), "Second apply");
    EXPECT_EQ(modified.count(), 3);
    m_document->Undo();
    EXPECT_EQ(m_document->GetProject()->GetName(), "A");
}

TEST_F(KernelDialogBaseTest, GeometryIsRememberedUnderTheClassName)
{
    // Geometry left by an earlier run could make the check for the stored key pass by itself.
    QSettings().remove("ProjectNameDialog");
    {
        ProjectNameDialog dialog;
        EXPECT_EQ(dialog.GetDialogId(), "ProjectNameDialog");
        dialog.show();
        dialog.setGeometry(120, 130, 400, 300);
        // Lets pending move and resize events arrive before the dialog is hidden.
        QApplication::processEvents();
        dialog.hide();
        QWidget* window = &dialog;
        QDir().mkpath(GetTestArtifactsFolder());
        dialog.show();
        window->grab().save(GetTestArtifactsFolder() + "/kernel-dialog.png");
        dialog.hide();
    }
    EXPECT_TRUE(QSettings().contains("ProjectNameDialog/geometry"));
    ProjectNameDialog again;
    again.show();
    // Only the size is compared, as a window manager may place the window elsewhere.
    EXPECT_EQ(again.size(), QSize(400, 300));
    again.hide();
}

TEST_F(KernelDialogBaseTest, UpdatesAreCoalesced)
{
    ProjectNameDialog dialog;
    dialog.ScheduleUpdate();
    dialog.ScheduleUpdate();
    dialog.ScheduleUpdate();
    QApplication::processEvents();
    // A surplus update posted during the first round would run in this one and raise the count to
    // 2.
    QApplication::processEvents();
    EXPECT_EQ(dialog.updates, 1);
}

TEST_F(KernelDialogBaseTest, HelpKeyTriggersTheHelpCommand)
{
    hl::gui::ActionManager& actions = hl::gui::ActionManager::GetInstance();
    QAction help(QStringLiteral("Help"));
    // The manager is shared and may already hold a Help action. The spy below therefore asks the
    // manager for the action instead of watching the local one.
    if (!actions.GetAction(QStringLiteral("Help"))) {
        actions.Register(QStringLiteral("Help"), &help, {QStringLiteral("Main")});
    }
    hl::gui::ContextManager::GetInstance().AddContext(QStringLiteral("Main"));
    actions.SetEnabled(QStringLiteral("Help"), true);
    QSignalSpy triggered(actions.GetAction(QStringLiteral("Help")), &QAction::triggered);
    ProjectNameDialog dialog;
    dialog.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The handler is called directly, which the dialog's using-declaration allows, so the test
    // does not depend on keyboard focus.
    EXPECT_TRUE(dialog.event(&press));
    QEvent whatsThis(QEvent::EnterWhatsThisMode);
    EXPECT_TRUE(dialog.event(&whatsThis));
    EXPECT_EQ(triggered.count(), 2);
    dialog.hide();
    // The manager outlives this test but the local action does not, so the entries are cleared
    // before the action is destroyed.
    actions.Clear();
}

TEST_F(KernelDialogBaseTest, GuiTransactionCommitsItsDescription)
{
    {
        // The inner block ends the transaction, and the wait cursor asked for by the flag must go
        // with it.
        hl::gui::Transaction transaction(
            m_document->GetStateManager().GetTransactionManager(), hl::gui::TransactionFlag::WaitCursor);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        m_document->GetProject()->SetName("Named");
        // The non-ASCII letter shows that the description comes back from the history unharmed.
        transaction.Commit(QStringLiteral("Rename \u00e4"));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_document->GetLastChangeDescription(), "Rename \u00e4");
}

} // namespace
