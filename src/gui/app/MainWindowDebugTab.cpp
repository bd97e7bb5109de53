// The developer tab, built only when the start-up options ask for debug
// mode: random test data, the failure paths of the crash handling, drawing
// aids, repairs and the simulated cloud site connection.

#include "gui/app/MainWindow.h"

#include "gui/app/RibbonAction.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/DeveloperCommands.h"
#include "gui/framework/DeveloperFailures.h"
#include "gui/framework/DeveloperSwitches.h"
#include "gui/framework/Document.h"
#include "gui/framework/IconHelpers.h"
#include "gui/properties/PropertyFile.h"

#include "ribbon/Ribbon.h"
#include "ribbon/RibbonGroup.h"
#include "ribbon/RibbonTab.h"

#include <QCheckBox>

#include <csignal>

namespace hl::gui {

// Needs m_ribbon to exist. ExportHauls3D must already be registered with the ActionManager,
// because it is looked up once, at the end.
void MainWindow::CreateDebugTab()
{
    ribbon::RibbonTab* tab = m_ribbon->AddTab(QStringLiteral("debug"), QStringLiteral("Debug"));
    const QIcon icon = MakeIcon("missing.png");
    // The icon is held by reference, which works because addButton is only called while this
    // method runs. The work itself outlives the method, so the handlers passed in capture values
    // or the window, never a local by reference.
    const auto addButton = [&icon](ribbon::RibbonGroup* group, const QString& text, std::function<void()> work) {
        return AddRibbonAction(group, icon, text, std::move(work));
    };
    // Listens to clicked, not toggled: only a user's click runs the work, while setChecked from
    // code would change the box and leave the switch alone.
    const auto addSwitch = [this](ribbon::RibbonGroup* group, const QString& text, std::function<void(bool)> work) {
        auto* box = new QCheckBox(text, this);
        connect(box, &QCheckBox::clicked, this, std::move(work));
        group->AddWidget(box, -1);
        return box;
    };

    ribbon::RibbonGroup* tasks = tab->AddGroup(QStringLiteral("tasks"), QStringLiteral("Tasks"), false);
    // The count is copied into each handler, as the loop variable is gone by the time of a click.
    // The second pass, for example, gives "Create 100 tasks" and a handler that calls
    // AddTasks(100).
    for (const int count : {10, 100, 1000}) {
        addButton(tasks, QStringLiteral("Create %1 tasks").arg(count),
                  [count] { AddTasks(count); });
    }
    for (const int count : {10, 100, 1000}) {
        addButton(tasks, QStringLiteral("Create %1 q-tasks").arg(count),
                  [count] { AddQuantities(count); });
    }

    ribbon::RibbonGroup* errors = tab->AddGroup(QStringLiteral("errors"), QStringLiteral("Errors"), false);
    addButton(errors, "Throw std::runtime_error", [] { ThrowRuntimeError(); });
    addButton(errors, "ASSERT(false)", [] { AssertionFailure(); });
    addButton(errors, "Null pointer dereference", [] { DereferenceNullPointer(); });
    addButton(errors, "abort()", [] { Abort(); });
    addButton(errors, "printf(nullptr)", [] { PrintNullPointer(); });
    addButton(errors, "Pure virtual function call", [] { CallPureVirtualFunction(); });
    addButton(errors, "new 1TB", [] { AllocateTerabyteWithNew(); });
    addButton(errors, "malloc 1TB", [] { AllocateTerabyteWithMalloc(); });
    addButton(errors, "SIGABRT", [] { RaiseSignal(SIGABRT); });
    addButton(errors, "SIGINT", [] { RaiseSignal(SIGINT); });
    addButton(errors, "SIGTERM", [] { RaiseSignal(SIGTERM); });
    addButton(errors, "Crash", [] { Crash(); });

    ribbon::RibbonGroup* drawing = tab->AddGroup(QStringLiteral("drawing"), QStringLiteral("Drawing"), false);
    addSwitch(drawing, "Show bounding boxes", [](bool on) { SetShowBoundingBoxes(on); });
    addSwitch(drawing, "Show graphics debug tooltip", [](bool on) { SetShowGraphicsDebugToolTip(on); });

    ribbon::RibbonGroup* hacks = tab->AddGroup(QStringLiteral("hacks"), QStringLiteral("Hacks"), false);
    addButton(hacks, "Fix suitabilities", [] { FixSuitabilities(); });
    addButton(hacks, "Make property file", [] { MakePropertyFile(); });
    // The cloud actions are set again at once, so that their enabled states match the connection
    // as it stands after the switch.
    addSwitch(hacks, "Enable cartivo mock", [this](bool on) {
        SetCartivoMockEnabled(on);
        UpdateCloudActions();
    });
    // A cloud site connection reads the switch when it is made.
    addSwitch(hacks, "Force production Veyra", [this](bool on) {
        // The order counts: first the switch, then the new connection that reads it, and last the
        // actions, which look at the new connection. With no document open only the switch
        // changes.
        SetForceProductionVeyra(on);
        if (Document* document = GetDocument()) {
            document->ReplaceVeyraConnection();
        }
        UpdateCloudActions();
    });
    // The existing action is shared, not copied, so its state and handler are the same here as
    // elsewhere. If it is not registered, the group simply goes without it.
    QAction* exportHauls = ActionManager::GetInstance().GetAction(QStringLiteral("ExportHauls3D"));
    if (exportHauls) {
        hacks->AddAction(exportHauls, -1);
    }
}

} // namespace hl::gui
