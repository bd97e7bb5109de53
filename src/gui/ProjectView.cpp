/*
 * Shows the project as a tree and keeps its selection in step with the view's. UpdateContents
 * rebuilds the items through the recursive AddItems and fills m_items, which leads from an object
 * to its item; the pointer stored in each item leads back. A selection made in the tree goes
 * through OnItemSelectionChanged to Select, while changes made by the code block the tree's
 * signals first.
 */
#include "gui/ProjectView.h"

#include "gui/Accessors.h"
#include "gui/ClassIdTranslator.h"

#include "domain/Project.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/Settings.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hl::gui {

namespace {

// The stored pointer must have been a domain::Object* when it became void*, since the cast back is
// only valid to that same type.
domain::Object* GetItemObject(const QTreeWidgetItem& item)
{
    return static_cast<domain::Object*>(item.data(0, Qt::UserRole).value<void*>());
}

} // namespace

ProjectView::ProjectView(QWidget* parent)
    : View(presentation::ProjectViewSettings::ClassId(), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &ProjectView::OnItemSelectionChanged);
}

const serialization::StateObject* ProjectView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->projectViewSettings() : nullptr;
}

serialization::StateObject* ProjectView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->projectViewSettings() : nullptr;
}

// The keys of m_items, so the project itself is included and objects without an item are left out.
ObjectSet ProjectView::GetObjects() const
{
    ObjectSet result;
    for (const auto& [object, item] : m_items) {
        result.insert(const_cast<domain::Object*>(object));
    }
    return result;
}

ObjectSet ProjectView::GetDisplayedObjects() const
{
    return GetObjects();
}

bool ProjectView::CanShow(const domain::Object& /*object*/) const
{
    return true;
}

void ProjectView::ShowObjects(const ObjectSet& objects)
{
    {
        // Without the blocker, clearing and each setSelected could call Select with a half-made
        // selection.
        const QSignalBlocker blocker(m_tree);
        m_tree->clearSelection();
        for (domain::Object* object : objects) {
            const auto it = m_items.find(object);
            if (it != m_items.end()) {
                it->second->setSelected(true);
                m_tree->scrollToItem(it->second);
            }
        }
    }
    // Called by hand because the signal was blocked: Select gets the final selection once, without
    // the objects that have no item.
    OnItemSelectionChanged();
}

void ProjectView::ExpandAll()
{
    m_tree->expandAll();
}

void ProjectView::CollapseAll()
{
    m_tree->collapseAll();
}

// Adds the items depth first, each parent before its children.
void ProjectView::AddItems(QTreeWidgetItem& parent, const domain::Object& object)
{
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    for (const domain::Object* child : object.children()) {
        // An invisible object is skipped only when it has no children. With children it keeps an
        // item, marked by the other icon, so that what lies below it stays reachable.
        if (child->IsInvisible() && child->children().empty()) {
            continue;
        }
        auto* item = new QTreeWidgetItem(&parent);
        item->setText(0, QString::fromStdString(child->GetName()));
        item->setIcon(0, classes.GetIcon(child->GetClassId(), !child->IsInvisible()));
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<domain::Object*>(child))));
        m_items.emplace(child, item);
        AddItems(*item, *child);
    }
}

void ProjectView::UpdateContents()
{
    View::UpdateContents();
    // Keeps the rebuild from reaching Select, which would otherwise see the emptied tree and lose
    // the selection that is restored below.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    // Clearing the tree deleted the items, so the map must be emptied with it or it would hold
    // dangling pointers. Without a project both stay empty.
    m_items.clear();
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    auto* root = new QTreeWidgetItem(m_tree);
    root->setText(0, QString::fromStdString(project->GetName()));
    root->setIcon(0, ClassIdTranslator::GetTable().GetIcon(project->GetClassId(), true));
    // Cast to domain::Object* before void*, because GetItemObject reads that type and a Project*
    // need not hold the same address.
    root->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(static_cast<domain::Object*>(project))));
    m_items.emplace(project, root);
    AddItems(*root, *project);
    root->setExpanded(true);
    // Selected objects that no longer have an item are passed over; the view's own selection is
    // not changed here.
    for (domain::Object* object : GetSelection()) {
        const auto it = m_items.find(object);
        if (it != m_items.end()) {
            it->second->setSelected(true);
        }
    }
}

void ProjectView::OnItemSelectionChanged()
{
    ObjectSet selection;
    for (QTreeWidgetItem* item : m_tree->selectedItems()) {
        selection.insert(GetItemObject(*item));
    }
    Select(selection);
}

} // namespace hl::gui
