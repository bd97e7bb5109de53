// Every registered command, as a planner reaches it from the ribbon, in every
// kind of view on a plan that holds every kind of object: none may end the
// program, let an exception out of its handler or be left without its work.
// The commands are read from the action manager, so one added later is swept
// too. Dialogs the commands open are cancelled, menus closed.

#include "DocumentTestSupport.h"
#include "FuzzCorpus.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/CommandBinding.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/EventDispatchGuard.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>

namespace {

using namespace hl::gui::test;

// Cancels every dialog and closes every menu that shows while it lives.
class DialogCanceller {
public:
    DialogCanceller()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Closes the boxes that commands leave open without waiting.
void CloseOpenBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            box->close();
        }
    }
}

// What a command does when it ends the program or leaves the plan, or
// reaches outside the test: the browser, the updater.
const QSet<QString> kNotSwept = {"Quit", "Close", "New", "NewFromTemplate", "Open", "Help", "Support",
    "UpdateCheck"};

TEST(CommandSweep, EveryEnabledCommandRunsInEveryKindOfViewWithoutAFailureEscaping)
{
    EnsureShellTestApplication();
    RemoveTestContexts();
    DocumentTestAccount account;
    // The plan is a copy: Save writes it back.
    const QString plan = account.GetPath("full-plan.xml");
    const std::filesystem::path corpus =
        hl::serialization::test::GetFuzzCorpusDirectory("src/domain/fuzz/corpus", HL_DEFAULT_SOURCE_DIR);
    ASSERT_TRUE(QFile::copy(QString::fromStdString((corpus / "full-plan.xml").string()), plan));

    std::unique_ptr<hl::gui::MainWindow> window = MakeTestMainWindow();
    hl::serialization::test::LogCapture log;
    const DialogCanceller canceller;
    const QStringList views = {"GanttView", "TimeLocationView", "MassHaulView", "MapView", "ResourceGraphView",
        "ChartView", "MassCurveView", "TaskView", "LocationView"};
    int swept = 0;
    for (const QString& viewCommand : views) {
        SCOPED_TRACE(viewCommand.toStdString());
        if (!hl::gui::GetDocument()) {
            window->GetDocumentCommands()->Open(plan);
        }
        ASSERT_NE(hl::gui::GetDocument(), nullptr);
        Command(viewCommand.toLatin1().constData())->trigger();
        // The view has the focus and its objects are selected, so that the
        // commands of the view and of objects are enabled too.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (hl::gui::DocumentView* view = window->GetActiveDocumentView()) {
            view->setFocus();
            QApplication::processEvents();
            view->SelectAll();
        }
        QApplication::processEvents();
        for (const auto& [id, action] : hl::gui::ActionManager::GetInstance().GetActions()) {
            // A dialog of the command before took the focus: the view gets it back.
            if (hl::gui::DocumentView* view = window->GetActiveDocumentView(); view && !view->hasFocus()) {
                view->setFocus();
                QApplication::processEvents();
            }
            if (kNotSwept.contains(id) || !action->isEnabled() || !hl::gui::GetDocument()) {
                continue;
            }
            // As the program's event dispatch runs it: the program's own
            // refusals become warnings, anything else would end the program.
            try {
                hl::gui::DispatchGuarded([&action = action] {
                    action->trigger();
                    return true;
                });
            } catch (...) {
                ADD_FAILURE() << id.toStdString() << " let a failure out that ends the program";
            }
            ++swept;
            QApplication::processEvents();
            CloseOpenBoxes();
        }
    }
    EXPECT_GT(swept, 100);
    EXPECT_EQ(hl::gui::FindUnboundCommands().join(", ").toStdString(), "");
    const std::string text = log.GetText();
    EXPECT_EQ(text.find("has no handler"), std::string::npos);
    EXPECT_EQ(text.find("Crash"), std::string::npos);
    // Failures that are no refusal of the program's own: a handler's fault.
    EXPECT_EQ(text.find("std::exception: "), std::string::npos) << text.substr(text.find("std::exception: "), 300);
    window.reset();
    RemoveTestContexts();
}

} // namespace
