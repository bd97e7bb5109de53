/*
 * Shows the project's objects of one class as a tree with include and exclude ticks, and writes
 * the ticks to the filter's object filter for that class. m_objectFilter is null while the group
 * box is off, and handlers check it before use. After a change the handlers start the update timer
 * rather than patch rows; Update then rebuilds the tree and m_objects together from the project
 * and the object filter.
 */
#include "gui/panels/ObjectFilterWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/AdvancedFilterDialog.h"
#include "gui/widgets/ItemDelegate.h"

#include "domain/Project.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

const QString g_checkMark = QString(QChar(0x2713));

} // namespace

ObjectFilterWidget::ObjectFilterWidget(
    presentation::Filter& filter, const boost::uuids::uuid& classId, QWidget* parent)
    : KernelWidgetBase(parent)
    , m_filter(&filter)
    , m_objectFilter(filter.GetFilterForClass(classId))
    , m_classId(classId)
{
    auto* layout = new QVBoxLayout(this);
    m_enableBox = new QGroupBox(tr("Enable"), this);
    m_enableBox->setCheckable(true);
    m_enableBox->setChecked(m_objectFilter != nullptr);
    layout->addWidget(m_enableBox);

    auto* inner = new QHBoxLayout(m_enableBox);
    m_tree = new QTreeWidget(m_enableBox);
    inner->addWidget(m_tree);
    auto* buttons = new QVBoxLayout;
    inner->addLayout(buttons);
    m_includeAllButton = new QPushButton(tr("Include all"), m_enableBox);
    m_excludeAllButton = new QPushButton(tr("Exclude all"), m_enableBox);
    m_clearButton = new QPushButton(tr("Clear"), m_enableBox);
    m_advancedButton = new QPushButton(tr("Advanced..."), m_enableBox);
    for (QPushButton* button : {m_includeAllButton, m_excludeAllButton, m_clearButton, m_advancedButton}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();

    m_tree->setHeaderLabels({tr("Name"), tr("Include"), tr("Exclude"), tr("Present")});
    QHeaderView* header = m_tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // Relies on the include, exclude and present columns having consecutive values, 1 to 3.
    for (int column = IncludeColumn; column <= PresentColumn; ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    auto* delegate = new ItemDelegate(m_tree);
    delegate->m_placeholderMode = ItemDelegate::NoPlaceholder;
    m_tree->setItemDelegate(delegate);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked);

    // Connected after the box got its initial state, so that opening the panel does not create an
    // object filter.
    connect(m_enableBox, &QGroupBox::toggled, this, &ObjectFilterWidget::OnEnableToggled);
    connect(m_tree, &QTreeWidget::itemChanged, this, &ObjectFilterWidget::OnItemChanged);
    connect(m_includeAllButton, &QPushButton::clicked, this, [this] { PickAll(true, true); });
    connect(m_excludeAllButton, &QPushButton::clicked, this, [this] { PickAll(true, false); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { PickAll(false, false); });
    connect(m_advancedButton, &QPushButton::clicked, this, &ObjectFilterWidget::OpenAdvanced);

    Update();
}

void ObjectFilterWidget::Update()
{
    // Setting check states emits itemChanged; unblocked, filling the tree would be handled as
    // picks by the user.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    // Emptied along with the tree, because Fill appends one object per row.
    m_objects.clear();
    if (domain::Project* project = GetProject()) {
        const Collator collator;
        Fill(*project, m_tree->invisibleRootItem(), collator);
    }
}

// Walks the whole object tree depth first but makes rows for the wanted class alone. Objects of
// other classes pass their parent row on: if A and C are of the class and B between them is not,
// C's row hangs directly under A's.
void ObjectFilterWidget::Fill(domain::Object& object, QTreeWidgetItem* parentItem, const Collator& collator)
{
    QTreeWidgetItem* childParent = parentItem;
    if (object.GetClassId() == m_classId) {
        const bool invisible = object.IsInvisible();
        auto* item = new QTreeWidgetItem(parentItem);
        item->setIcon(NameColumn, ClassIdTranslator::GetTable().GetIcon(m_classId, true));
        item->setText(NameColumn, invisible ? tr("(None)") : QString::fromStdString(object.GetName()));
        // The row keeps a reference to the object here; OnItemChanged finds the object again by
        // the id in it.
        item->setData(NameColumn, Qt::UserRole, ToQVariant(&object));
        const bool included = m_objectFilter && m_objectFilter->IsIncluded(object);
        const bool excluded = m_objectFilter && m_objectFilter->IsExcluded(object);
        item->setCheckState(IncludeColumn, included ? Qt::Checked : Qt::Unchecked);
        item->setCheckState(ExcludeColumn, excluded ? Qt::Checked : Qt::Unchecked);
        item->setText(PresentColumn, m_objectFilter && m_objectFilter->IsPresent(object) ? g_checkMark : QString());
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setExpanded(true);
        m_objects.push_back(&object);
        // An invisible object gets a "(None)" row without children; what lies below it is attached
        // one level higher.
        if (!invisible) {
            childParent = item;
        }
    }
    // Sorts a copy, so the order of the children in the object itself is left alone.
    std::vector<domain::Object*> children(object.children().begin(), object.children().end());
    std::sort(children.begin(), children.end(),
        [&collator](const domain::Object* a, const domain::Object* b) { return collator.Compare(a, b) < 0; });
    for (domain::Object* child : children) {
        Fill(*child, childParent, collator);
    }
}

// Switching on creates an object filter only if there is none yet; switching off gives up the
// existing one with all its picks.
void ObjectFilterWidget::OnEnableToggled(bool enabled)
{
    if (enabled) {
        if (!m_objectFilter) {
            auto* created = serialization::Create<presentation::ObjectFilter>(m_filter);
            m_filter->SetFilterForClass(m_classId, created);
            m_objectFilter = created;
        }
    } else if (m_objectFilter) {
        // The filter destroys the object filter it lets go, so that no
        // reference to a destroyed object stays behind.
        m_objectFilter = nullptr;
        m_filter->SetFilterForClass(m_classId, nullptr);
    }
    // A zero timeout lets the current signal finish before the tree is rebuilt.
    m_updateTimer->start(0);
}

void ObjectFilterWidget::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Other columns change nothing: the refresh shows the object as it is.
    if ((column != IncludeColumn && column != ExcludeColumn) || !m_objectFilter) {
        m_updateTimer->start(0);
        return;
    }
    // The ticked row comes first, whether it is selected or not, followed by the rest of the
    // selection, so one tick applies to all selected rows.
    std::vector<QTreeWidgetItem*> items {item};
    for (QTreeWidgetItem* selected : m_tree->selectedItems()) {
        if (selected != item) {
            items.push_back(selected);
        }
    }
    const bool ticked = item->checkState(column) == Qt::Checked;
    serialization::ObjectManager& objects = m_objectFilter->GetStateManager().GetObjectManager();
    std::vector<const domain::Object*> affected;
    for (const QTreeWidgetItem* row : items) {
        const auto objectItem = row->data(NameColumn, Qt::UserRole).value<ObjectItem>();
        // Ids that no longer lead to a domain object are skipped.
        if (const auto* object = dynamic_cast<const domain::Object*>(objects.GetObject(objectItem.objectId))) {
            affected.push_back(object);
        }
    }
    // A tick under Include passes true, one under Exclude passes false, and removing either passes
    // no value, which clears the pick. With three rows selected, ticking Exclude on one of them
    // passes false for all three.
    m_objectFilter->SetCherries(affected, ticked ? std::optional<bool>(column == IncludeColumn) : std::nullopt);
    // Rebuilding at once would delete the item whose signal is being handled.
    m_updateTimer->start(0);
}

// When set is false, include has no effect and the picks are removed.
void ObjectFilterWidget::PickAll(bool set, bool include)
{
    if (!m_objectFilter) {
        return;
    }
    // Copied because SetCherries is given pointers to const objects, and a vector of non-const
    // pointers does not convert to that.
    const std::vector<const domain::Object*> objects(m_objects.begin(), m_objects.end());
    m_objectFilter->SetCherries(objects, set ? std::optional<bool>(include) : std::nullopt);
    if (presentation::Criterion* criterion = m_objectFilter->criterion()) {
        criterion->Destroy();
    }
    m_updateTimer->start(0);
}

void ObjectFilterWidget::OpenAdvanced()
{
    // Holds for clicks because a checkable group box disables its children while unchecked, and
    // m_objectFilter is set whenever it is checked.
    HL_ASSERT(m_objectFilter);
    AdvancedFilterDialog dialog(*m_objectFilter, m_classId, this);
    dialog.exec();
    // Refreshes however the dialog was closed, since its result is not looked at.
    m_updateTimer->start(0);
}

} // namespace hl::gui
