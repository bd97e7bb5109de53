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
#include "serialization/HistoryManager.h"
#include "serialization/StateManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <map>

namespace {

using namespace hl::gui::test;

// Cancels every dialog and closes every menu that shows while it lives, and
// counts them.
class DialogCanceller {
public:
    DialogCanceller()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                ++m_closed;
            }
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
                ++m_closed;
            }
        });
        m_timer.start();
    }
    int GetClosed() const { return m_closed; }

private:
    QTimer m_timer;
    int m_closed = 0;
};

// Closes the boxes that commands leave open without waiting.
int CloseOpenBoxes()
{
    int closed = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            box->close();
            ++closed;
        }
    }
    return closed;
}

QSet<QWidget*> GetVisibleWindows()
{
    QSet<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            windows.insert(widget);
        }
    }
    return windows;
}

// The main window and every floating window beside it.
QList<QImage> GrabWindows()
{
    QList<QImage> pictures;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMenu*>(widget)) {
            pictures.append(widget->grab().toImage());
        }
    }
    return pictures;
}

// A log line other than the command's own and an empty commit: a change to
// an object, a warning, an error.
bool HasLogEffect(const std::string& text)
{
    const QStringList lines = QString::fromStdString(text).split('\n', Qt::SkipEmptyParts);
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return !line.startsWith("Action: ")
            && !(line.startsWith("Commit: ") && line.contains("(0 created, 0 destroyed, 0 changed)"));
    });
}

// What a user could see of a command: a change to the plan, a dialog, box,
// menu or window, another view, a message, a copied selection, a checked
// state, a command offered or withdrawn or any other change to the windows'
// pictures.
class EffectProbe {
public:
    EffectProbe(hl::gui::MainWindow& window, const DialogCanceller& canceller,
        const hl::serialization::test::LogCapture& log)
        : m_window(window)
        , m_canceller(canceller)
        , m_log(log)
    {
        QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [this] { ++m_clipboard; });
    }

    void Before(const QAction& action) { m_state = Take(action); }

    // Whether anything changed since Before.
    bool After(const QAction& action, int boxesClosed) const
    {
        const State now = Take(action);
        return HasLogEffect(m_log.GetText().substr(m_state.logSize)) || boxesClosed > 0
            || now.document != m_state.document || now.view != m_state.view || now.windows != m_state.windows
            || now.dialogs != m_state.dialogs || now.clipboard != m_state.clipboard || now.checked != m_state.checked
            || now.status != m_state.status || now.enabled != m_state.enabled || now.copied != m_state.copied || now.pictures != m_state.pictures;
    }

private:
    struct State {
        hl::gui::Document* document = nullptr;
        hl::gui::DocumentView* view = nullptr;
        QSet<QWidget*> windows;
        int dialogs = 0;
        std::size_t logSize = 0;
        int clipboard = 0;
        bool checked = false;
        QString status;
        QStringList enabled;
        // The objects the view holds for Paste, and whether they were cut.
        std::pair<hl::gui::ObjectSet, bool> copied;
        QList<QImage> pictures;
    };

    // The commands a user can run now, on any tab of the ribbon.
    static QStringList GetEnabledCommands()
    {
        QStringList enabled;
        for (const auto& [id, action] : hl::gui::ActionManager::GetInstance().GetActions()) {
            if (action->isEnabled()) {
                enabled.append(id);
            }
        }
        return enabled;
    }

    State Take(const QAction& action) const
    {
        return {hl::gui::GetDocument(), m_window.GetActiveDocumentView(), GetVisibleWindows(), m_canceller.GetClosed(),
            m_log.GetText().size(), m_clipboard, action.isChecked(), m_window.statusBar()->currentMessage(),
            GetEnabledCommands(), GetCopied(), GrabWindows()};
    }

    std::pair<hl::gui::ObjectSet, bool> GetCopied() const
    {
        const hl::gui::DocumentView* view = m_window.GetActiveDocumentView();
        return view ? std::make_pair(view->GetCopiedObjects(), view->IsCut()) : std::pair<hl::gui::ObjectSet, bool>();
    }

    hl::gui::MainWindow& m_window;
    const DialogCanceller& m_canceller;
    const hl::serialization::test::LogCapture& m_log;
    State m_state;
    int m_clipboard = 0;
};

// What a command does when it ends the program or leaves the plan, or
// reaches outside the test: the browser, the updater.
const QSet<QString> kNotSwept = {"Quit", "Close", "New", "NewFromTemplate", "Open", "Help", "Support",
    "UpdateCheck"};

// Commands that are a field of the ribbon: the user edits them, triggering
// them alone has nothing to do.
const QSet<QString> kFields = {"StatusDateSpan", "FontFamily", "FontSize"};

// The command run before one that would have nothing to do in the sweep's
// state: the views open showing the whole plan, and everything is selected.
const std::map<QString, const char*> kPrepared = {
    {"SelectAll", "Deselect"}, {"ZoomOut", "ZoomIn"}, {"ZoomToSelection", "ZoomIn"}, {"SelectMode", "PanMode"}, {"Paste", "Copy"}};

// Opens the plan if a command closed it, and makes the view of that command
// the active one with the focus and everything selected.
hl::gui::DocumentView* ActivateSweptView(hl::gui::MainWindow& window, const QString& plan, const QString& viewCommand,
    QPointer<hl::gui::DocumentView>& view)
{
    if (!hl::gui::GetDocument()) {
        window.GetDocumentCommands()->Open(plan);
    }
    if (!hl::gui::GetDocument()) {
        return nullptr;
    }
    if (!view) {
        Command(viewCommand.toLatin1().constData())->trigger();
        QApplication::processEvents();
        view = window.GetActiveDocumentView();
    }
    if (view && (!view->hasFocus() || window.GetActiveDocumentView() != view)) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        view->setFocus();
        QApplication::processEvents();
    }
    if (view) {
        view->SelectAll();
        QApplication::processEvents();
    }
    // In a grid, as a user leaves it: a current cell and its cells selected.
    if (auto* grid = qobject_cast<QAbstractItemView*>(QApplication::focusWidget()); grid && grid->model()) {
        if (!grid->currentIndex().isValid()) {
            grid->setCurrentIndex(grid->model()->index(0, 0));
        }
        if (!grid->selectionModel() || !grid->selectionModel()->hasSelection()) {
            grid->selectAll();
        }
        QApplication::processEvents();
    }
    return view;
}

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
    EffectProbe probe(*window, canceller, log);
    QStringList inert;
    QSet<QString> enabledOnce;
    const QStringList views = {"GanttView", "TimeLocationView", "MassHaulView", "MapView", "ResourceGraphView",
        "ChartView", "MassCurveView", "TaskView", "LocationView"};
    int swept = 0;
    for (const QString& viewCommand : views) {
        SCOPED_TRACE(viewCommand.toStdString());
        window->GetDocumentCommands()->Open(plan);
        ASSERT_NE(hl::gui::GetDocument(), nullptr);
        QPointer<hl::gui::DocumentView> view;
        for (const auto& [id, action] : hl::gui::ActionManager::GetInstance().GetActions()) {
            if (kNotSwept.contains(id)) {
                continue;
            }
            // Each command starts from the plan as it was, in its view, with
            // everything selected and nothing copied.
            if (!ActivateSweptView(*window, plan, viewCommand, view)) {
                ADD_FAILURE() << "the plan does not open again after " << id.toStdString();
                break;
            }
            view->SetCopiedObjects({});
            hl::gui::Document* document = hl::gui::GetDocument();
            hl::serialization::HistoryManager& history = document->GetStateManager().GetHistoryManager();
            const hl::serialization::Snapshot* head = &history.GetHead();
            if (const auto before = kPrepared.find(id); before != kPrepared.end()) {
                Command(before->second)->trigger();
                QApplication::processEvents();
            }
            if (!action->isEnabled()) {
                continue;
            }
            // As the program's event dispatch runs it: the program's own
            // refusals become warnings, anything else would end the program.
            probe.Before(*action);
            try {
                hl::gui::DispatchGuarded([&action = action] {
                    action->trigger();
                    return true;
                });
            } catch (...) {
                ADD_FAILURE() << id.toStdString() << " let a failure out that ends the program";
            }
            ++swept;
            enabledOnce.insert(id);
            QApplication::processEvents();
            int boxes = CloseOpenBoxes();
            if (!probe.After(*action, boxes)) {
                // A command may finish in a later event (a view's update):
                // on a loaded machine it gets some time.
                QTest::qWait(300);
                boxes += CloseOpenBoxes();
            }
            if (!probe.After(*action, boxes) && !kFields.contains(id)) {
                inert.append(viewCommand + ": " + id);
            }
            // The plan as it was for the next command.
            if (hl::gui::GetDocument() == document) {
                for (int step = 0; step < 10 && &history.GetHead() != head; ++step) {
                    history.CanUndo() && id != "Undo" ? document->Undo() : document->Redo();
                }
                QApplication::processEvents();
            }
        }
    }
    EXPECT_GT(swept, 100);
    EXPECT_EQ(inert.join("\n").toStdString(), "") << "commands that did nothing a user could see";
    // For the record: what the sample plan never offers in these views.
    QStringList neverEnabled;
    for (const auto& [id, action] : hl::gui::ActionManager::GetInstance().GetActions()) {
        if (!enabledOnce.contains(id) && !kNotSwept.contains(id)) {
            neverEnabled.append(id);
        }
    }
    neverEnabled.sort();
    std::cout << "Never enabled: " << neverEnabled.join(", ").toStdString() << "\n";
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
