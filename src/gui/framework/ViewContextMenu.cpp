// The context menu of every view: the open item of a report, chart or mass
// curve, the properties command, the commands and properties configured per
// class, the "Show in" submenu and the editing commands.

#include "gui/framework/View.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/Shell.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/VariantText.h"

#include "dock/DockWidget.h"
#include "domain/Object.h"
#include "domain/Value.h"
#include "presentation/Chart.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/Report.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/Property.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

#include <typeindex>

namespace hl::gui {

namespace {

QString MenuText(const char* text)
{
    return QCoreApplication::translate("hl::gui::View", text);
}

// An id without a registered action is skipped, so the menu simply lacks that entry. The action
// stays owned outside the menu: QMenu does not take over an existing action, and its enabled state
// is the one set by the command updates.
void AddRegisteredAction(QMenu& menu, const char* id)
{
    if (QAction* action = ActionManager::GetInstance().GetAction(QString::fromLatin1(id))) {
        menu.addAction(action);
    }
}

std::vector<serialization::StateObject*> ToStateObjects(const ObjectSet& objects)
{
    return {objects.begin(), objects.end()};
}

} // namespace

void View::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened by keyboard has no meaningful mouse position, so the view supplies one in its
    // own coordinates. The base class answers (0, 0), the top left corner.
    const QPoint position = event->reason() == QContextMenuEvent::Mouse ? event->pos() : GetContextMenuPosition();
    ShowContextMenu(mapToGlobal(position), nullptr);
}

// Builds the menu from the single object's commands, then the view's own items, then those of the
// selection, and blocks until it is closed.
void View::ShowContextMenu(const QPoint& globalPosition, QWidget* source)
{
    // The menu lives on the stack, which works because exec returns only after it closes. Items
    // created through it go with it.
    QMenu menu(this);
    const ObjectSet selection = GetSelection();
    if (!selection.empty()) {
        if (selection.size() == 1) {
            domain::Object* object = *selection.begin();
            AddOpenAction(menu, *object);
            // Read before Properties is added, because the last entry is the open item only at
            // this point. An empty menu means that the object's class has none.
            QAction* open = menu.actions().isEmpty() ? nullptr : menu.actions().constLast();
            AddRegisteredAction(menu, "Properties");
            // The default action is the open item where there is one, otherwise Properties. With
            // several objects selected no default is set.
            if (open) {
                menu.setDefaultAction(open);
            } else if (QAction* properties = ActionManager::GetInstance().GetAction(QStringLiteral("Properties"))) {
                menu.setDefaultAction(properties);
            }
        }
        // QMenu merges neighbouring separators and hides leading and trailing ones by default, so
        // each part can add its own without checking what surrounds it.
        menu.addSeparator();
    }
    AddContextMenuItems(menu, source);
    menu.addSeparator();
    AddShowInMenu(menu);
    const QList<QAction*> actions = menu.actions();
    // Separators alone would give an empty popup, so at least one real item is required.
    if (std::any_of(actions.begin(), actions.end(), [](const QAction* action) { return !action->isSeparator(); })) {
        menu.exec(globalPosition);
    }
}

// Adds an item for mass curves, charts and reports only; for other classes the menu stays
// unchanged, which ShowContextMenu relies on.
void View::AddOpenAction(QMenu& menu, domain::Object& object)
{
    const boost::uuids::uuid classId = object.GetClassId();
    if (classId != presentation::MassCurve::ClassId() && classId != presentation::Chart::ClassId()
        && classId != presentation::Report::ClassId()) {
        return;
    }
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    QAction* open = menu.addAction(classes.GetIcon(classId, true),
                                   MenuText("Open %1").arg(classes.GetName(classId, false)));
    // The id is captured instead of the object, so the handler holds no pointer that could go
    // stale before the item is chosen.
    const boost::uuids::uuid id = object.GetObjectId();
    connect(open, &QAction::triggered, this, [id] {
        if (Shell* window = GetShell()) {
            window->OpenView(id);
        }
    });
}

// Adds what is configured for the view itself, looked up by the class of its settings object. A
// view without settings contributes nothing.
void View::AddContextMenuItems(QMenu& menu, QWidget* /*source*/)
{
    if (const serialization::StateObject* settings = GetViewSettings()) {
        AddContextMenuActions(menu, settings->GetClassId());
        AddContextMenuProperties(menu, settings->GetClassId());
    }
    menu.addSeparator();
}

// Everything here that depends on the selection is absent when nothing is selected; the editing
// part still runs and offers Paste.
void View::AddShowInMenu(QMenu& menu)
{
    const ObjectSet& selection = GetSelection();
    if (!selection.empty()) {
        QMenu* showIn = menu.addMenu(gui::MakeIcon(QStringLiteral("show_in_view.png")), MenuText("Show in"));
        const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
        for (const boost::uuids::uuid& viewId :
             {presentation::ProjectViewSettings::ClassId(), presentation::MassHaulViewSettings::ClassId(),
              presentation::TimeLocationViewSettings::ClassId(), presentation::GanttViewSettings::ClassId(),
              presentation::MapViewSettings::ClassId()}) {
            QAction* item = showIn->addAction(classes.GetIcon(viewId, true), classes.GetName(viewId, true));
            Shell* window = GetShell();
            const View* open = window ? window->FindView(viewId) : nullptr;
            // A view that is not open cannot be asked, so its item stays enabled. An open view
            // must be able to show the whole selection: one unsuitable object out of two disables
            // the item. The base CanShow refuses everything.
            item->setEnabled(!open || std::all_of(selection.begin(), selection.end(),
                                                  [open](const domain::Object* object) { return open->CanShow(*object); }));
            // The view id is captured by value because the list it comes from is gone when the
            // item is triggered.
            connect(item, &QAction::triggered, this, [this, viewId] {
                Shell* mainWindow = GetShell();
                if (!mainWindow) {
                    return;
                }
                // Copied before OpenView, since opening or activating a view may change the
                // selection that the reference would follow.
                const ObjectSet objects = GetSelection();
                if (dock::DockWidget* dockWidget = mainWindow->OpenView(viewId)) {
                    // The opened dock may be null or hold a widget that is not a View; in both
                    // cases nothing more is shown.
                    if (auto* view = qobject_cast<View*>(dockWidget->GetWidget())) {
                        view->ShowObjects(objects);
                    }
                }
            });
        }
        menu.addSeparator();
    }
    // Each selected class contributes its configured entries once, however many objects it has.
    // The classes come from a hash map, so their order is not fixed.
    for (const auto& [classId, objects] : GetSelectionByClass()) {
        AddContextMenuActions(menu, classId);
        AddContextMenuProperties(menu, classId);
    }
    menu.addSeparator();
    AddEditActions(menu);
    menu.addSeparator();
}

void View::AddEditActions(QMenu& menu)
{
    const bool any = !GetSelection().empty();
    if (any) {
        AddRegisteredAction(menu, "Copy");
        AddRegisteredAction(menu, "Cut");
    }
    // Offered even without a selection, because pasting needs only copied objects.
    // UpdateEditActions decides whether it is enabled.
    AddRegisteredAction(menu, "Paste");
    if (any) {
        menu.addSeparator();
        AddRegisteredAction(menu, "Duplicate");
        AddRegisteredAction(menu, "Delete");
        AddRegisteredAction(menu, "Rename");
    }
    menu.addSeparator();
}

// Entries appear in the configured order. A class without configuration, or an id without a
// registered action, adds nothing.
void View::AddContextMenuActions(QMenu& menu, const boost::uuids::uuid& classId)
{
    const ClassNameLists& lists = GetApplicationSettings().contextMenuActions;
    const auto it = lists.find(classId);
    if (it != lists.end()) {
        for (const QString& id : it->second) {
            if (QAction* action = ActionManager::GetInstance().GetAction(id)) {
                menu.addAction(action);
            }
        }
    }
    menu.addSeparator();
}

// Including the settings object lets one code path handle properties of objects and of the view
// alike; the callers pick the matching ones by class id.
std::vector<serialization::StateObject*> View::GetSelectionWithSettings()
{
    std::vector<serialization::StateObject*> objects = ToStateObjects(GetSelection());
    if (serialization::StateObject* settings = GetViewSettings()) {
        objects.push_back(settings);
    }
    return objects;
}

namespace {

// An enumeration's value by its registered text, laid over by the
// property's own; any other value as its text.
QString MakeContextMenuValueText(const serialization::Property& property, const QString& name, const QVariant& value)
{
    // A null text means that no enumeration text was found, while an empty one is a real result
    // and is kept.
    const QString text = FindEnumValueText(property, name, value);
    if (!text.isNull()) {
        return text;
    }
    return ToString(value);
}

} // namespace

// Boolean properties become check items that change the value; other types appear as disabled
// "name: value" lines for information only.
void View::AddContextMenuProperties(QMenu& menu, const boost::uuids::uuid& classId)
{
    const ClassNameLists& lists = GetApplicationSettings().contextMenuProperties;
    const auto it = lists.find(classId);
    if (it != lists.end()) {
        const std::vector<serialization::StateObject*> objects = GetSelectionWithSettings();
        for (const QString& name : it->second) {
            // Looks for one object of the class that has the property, to learn its type and
            // texts. If there is none, the configured name is skipped.
            const serialization::StateObject* sample = nullptr;
            for (const serialization::StateObject* object : objects) {
                if (object->GetClassId() == classId && object->GetProperty(name.toStdString())) {
                    sample = object;
                    break;
                }
            }
            if (!sample) {
                continue;
            }
            const serialization::Property* property = sample->GetProperty(name.toStdString());
            const QString shownName = GetPropertyDisplayName(name);
            const QString displayName = shownName.isEmpty() ? name : shownName;
            const CommonValue common = GetCommonPropertyValue(classId, name, objects);
            if (property->GetType() == typeid(bool)) {
                QAction* item = menu.addAction(displayName);
                item->setCheckable(true);
                item->setEnabled(common.editable);
                // Differing values give an invalid common value, which shows as unchecked. For
                // true and false the box is clear, and choosing it sets both to true.
                const bool checked = common.value.type() == QVariant::Bool && common.value.toBool();
                item->setChecked(checked);
                // The state shown is captured because Qt has already flipped the item's own check
                // mark when triggered arrives. The objects are collected again at that moment, so
                // no pointers from building the menu are kept.
                connect(item, &QAction::triggered, this, [this, classId, name, checked] {
                    ChangeProperty(classId, name, !checked, GetSelectionWithSettings());
                });
            } else {
                QAction* item = menu.addAction(
                    QStringLiteral("%1: %2").arg(displayName, MakeContextMenuValueText(*property, name, common.value)));
                item->setEnabled(false);
            }
        }
    }
    menu.addSeparator();
}

// Compares the property over the objects of one class and skips the rest. The value is valid only
// if all compared values are equal: 5, 5 gives 5, while 5, 7 gives an invalid QVariant.
View::CommonValue View::GetCommonPropertyValue(const boost::uuids::uuid& classId, const QString& name,
                                               const std::vector<serialization::StateObject*>& objects)
{
    CommonValue result;
    const std::string propertyName = name.toStdString();
    bool first = true;
    bool differing = false;
    std::any value;
    for (const serialization::StateObject* object : objects) {
        if (object->GetClassId() != classId) {
            continue;
        }
        const serialization::Property* property = object->GetProperty(propertyName);
        const std::any objectValue = object->GetPropertyValue(propertyName);
        const bool editable = property && property->IsEditable() && !property->IsReadOnly();
        // A separate flag marks the first match, because an empty value is a legitimate value to
        // compare against.
        if (first) {
            first = false;
            value = objectValue;
            result.editable = editable;
            continue;
        }
        if (differing) {
            continue;
        }
        if (domain::ValuesEqual(value, objectValue)) {
            if (editable != result.editable) {
                result.editable = false;
            }
        } else {
            differing = true;
        }
    }
    // Without a matching object the result keeps its defaults: no value and not editable.
    if (!first && !differing) {
        result.value = ToQVariant(domain::ToValue(value));
    }
    return result;
}

// All objects are changed inside one transaction that is committed once at the end, so the change
// forms a single undo step. Objects of another class or without the property are passed over.
void View::ChangeProperty(const boost::uuids::uuid& classId, const QString& name, const QVariant& value,
                          const std::vector<serialization::StateObject*>& objects)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::string propertyName = name.toStdString();
    for (serialization::StateObject* object : objects) {
        if (object->GetClassId() != classId) {
            continue;
        }
        serialization::Property* property = object->GetProperty(propertyName);
        if (!property) {
            continue;
        }
        // The property receives a std::any whose contained type is chosen here from the QVariant:
        // bool and int keep their type, anything else is handed over as a std::string.
        if (value.type() == QVariant::Bool) {
            property->SetValue(std::any(value.toBool()));
        } else if (value.type() == QVariant::Int) {
            property->SetValue(std::any(value.toInt()));
        } else {
            property->SetValue(std::any(value.toString().toStdString()));
        }
    }
    transaction->Commit(MenuText("Changed: %1").arg(GetPropertyDisplayName(name)));
}

} // namespace hl::gui
