/*
 * Shows the objects of one class as a flat list that can be filtered, and collects the chosen
 * ones. Update turns m_candidates and their sub-objects into rows that each hold a pointer to
 * their object; the filter, the selection and accept then work on the rows. Creating and renaming
 * commit a transaction, note the object to edit or select and ask for a rebuild through
 * ScheduleUpdate; the next Update uses up these notes. m_updating tells the dialog's own changes
 * to rows from the user's edits, which arrive in OnItemChanged.
 */
#include "gui/widgets/ObjectSelectionDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/ItemDelegate.h"

#include "domain/Project.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unordered_set>

namespace hl::gui {

namespace {

// The object behind an item, for reading it back without a project lookup.
constexpr int SelectionObjectRole = Qt::UserRole + 1;

// The names of the visible ancestors below the fixed roots, each followed
// by " > ": what the shown path puts before the object's own name.
QString GetObjectPathPrefix(const domain::Object& object)
{
    // The walk goes upwards, so each name is put in front. For a room in "Floor 2" of "Building A"
    // the prefix grows from "Floor 2 > " to "Building A > Floor 2 > ". Roots and invisible
    // ancestors are skipped, but the walk goes on above them. An object right below a root gets an
    // empty prefix.
    QString prefix;
    for (const domain::Object* ancestor = object.parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (ancestor->IsRoot() || ancestor->IsInvisible()) {
            continue;
        }
        prefix.prepend(QString::fromStdString(ancestor->GetName()) + QStringLiteral(" > "));
    }
    return prefix;
}

// The name column edits the object's own name, not the path it shows.
class ObjectNameEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the filling of the editor differs. On commit the base class writes the typed text into
    // the item, and that change starts OnItemChanged.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        const auto* object = reinterpret_cast<const domain::Object*>(index.data(SelectionObjectRole).value<quintptr>());
        if (edit && object) {
            edit->setText(QString::fromStdString(object->GetName()));
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }
};

// Without an open project there is nothing to list. Deeper levels can be left to Update, which
// asks each object for its own children of the class.
std::vector<domain::Object*> GetClassRootChildren(const boost::uuids::uuid& classId)
{
    domain::Project* project = GetProject();
    if (!project) {
        return {};
    }
    return project->GetRootObject(classId)->GetChildrenOfClass(classId);
}

} // namespace

QString GetObjectPath(const domain::Object& object)
{
    return GetObjectPathPrefix(object) + QString::fromStdString(object.GetName());
}

ObjectSelectionDialog::ObjectSelectionDialog(
    const boost::uuids::uuid& classId, const ObjectSet& objects, int flags, QWidget* parent)
    : DialogBase<QDialog>(QString(), parent)
    , m_classId(classId)
    , m_flags(flags)
    , m_candidates(objects.begin(), objects.end())
{
    SortCandidates();
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    const bool multiple = (flags & MultipleSelection) != 0;
    setWindowTitle(tr("Select %1").arg(classes.GetName(classId, multiple)));

    auto* layout = new QVBoxLayout(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto addAction = [this, toolBar](const char* icon, const QString& text, void (ObjectSelectionDialog::*slot)()) {
        QAction* action = toolBar->addAction(MakeIcon(QString::fromLatin1(icon)), text);
        connect(action, &QAction::triggered, this, slot);
    };
    // The action needs both the caller's flag and a class that can be created from its id alone.
    if ((flags & AllowNew) && CanCreateObjectFromClassId(classId)) {
        addAction("add.png", tr("New %1").arg(classes.GetName(classId, false)), &ObjectSelectionDialog::CreateObject);
    }
    addAction("textfield_rename.png", tr("Rename"), &ObjectSelectionDialog::RenameCurrent);
    if (multiple) {
        addAction("select_restangular.png", tr("Select all"), &ObjectSelectionDialog::SelectAllVisible);
    }
    addAction("deselect.png", tr("Clear selection"), &ObjectSelectionDialog::ClearTreeSelection);
    layout->addWidget(toolBar);

    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setPlaceholderText(tr("Filter %1").arg(classes.GetName(classId, true)));
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->installEventFilter(this);
    layout->addWidget(m_filterEdit);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("objectSelectionTreeWidget"));
    m_tree->setHeaderLabels({tr("Name"), tr("Color"), tr("Modified")});
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    // Editing starts only through editItem, from the Rename action or for a new object. This
    // leaves the double click free to accept the dialog.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Overrides the mode just set for all columns: the name takes the spare width. The last column
    // must not stretch as well, hence the next line.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setStretchLastSection(false);
    // Contents are measured on the rows in sight: a filter keystroke over
    // thousands of objects must not measure a thousand rows again.
    m_tree->header()->setResizeContentsPrecision(0);
    // A view does not own its delegates, so the tree is made their parent.
    m_tree->setItemDelegateForColumn(0, new ObjectNameEditDelegate(m_tree));
    auto* colorDelegate = new ItemDelegate(m_tree);
    colorDelegate->SetType(QMetaType::QColor);
    colorDelegate->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tree->setItemDelegateForColumn(1, colorDelegate);
    auto* timeDelegate = new ItemDelegate(m_tree);
    timeDelegate->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tree->setItemDelegateForColumn(2, timeDelegate);
    layout->addWidget(m_tree);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttonBox);

    // Update ends in UpdateOkButton, so the tree and the button box must exist by now. The signals
    // are connected afterwards, which keeps this first fill from running the handlers; that is why
    // the button is updated once more at the end.
    Update();
    m_tree->resizeColumnToContents(0);

    connect(m_filterEdit, &QLineEdit::textChanged, this, &ObjectSelectionDialog::ApplyFilter);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ObjectSelectionDialog::accept);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &ObjectSelectionDialog::UpdateOkButton);
    connect(m_tree, &QTreeWidget::itemChanged, this, &ObjectSelectionDialog::OnItemChanged);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &ObjectSelectionDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &ObjectSelectionDialog::reject);
    UpdateOkButton();
}

// The set must be ready before the other constructor runs, so the lambda is called on the spot to
// build it as an argument.
ObjectSelectionDialog::ObjectSelectionDialog(const boost::uuids::uuid& classId, int flags, QWidget* parent)
    : ObjectSelectionDialog(classId, [&classId] {
          const std::vector<domain::Object*> children = GetClassRootChildren(classId);
          return ObjectSet(children.begin(), children.end());
      }(), flags, parent)
{
}

// Finds the first action with exactly this text. The action texts are translated, so the caller
// has to pass the translated text; null when none matches.
QAction* ObjectSelectionDialog::FindAction(const QString& text) const
{
    for (QAction* action : findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// The row stores the bare address and neither owns nor watches the object, so a row must not
// outlive its object.
domain::Object* ObjectSelectionDialog::GetItemObject(const QTreeWidgetItem& item)
{
    return reinterpret_cast<domain::Object*>(item.data(0, SelectionObjectRole).value<quintptr>());
}

// SortedByName works on const pointers, hence the copy and the cast back; the objects were not
// const to begin with. Writing back by index relies on getting the same objects in a new order.
void ObjectSelectionDialog::SortCandidates()
{
    std::vector<const domain::Object*> named(m_candidates.begin(), m_candidates.end());
    named = SortedByName(named, Collator());
    for (std::size_t index = 0; index < named.size(); ++index) {
        m_candidates[index] = const_cast<domain::Object*>(named[index]);
    }
}

// The caller owns the item until it is added to the tree.
QTreeWidgetItem* ObjectSelectionDialog::MakeItem(domain::Object& object) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, GetObjectPath(object));
    item->setIcon(0, ClassIdTranslator::GetTable().GetIcon(object.GetClassId(), true));
    item->setData(0, Qt::UserRole, ToQVariant(&object));
    item->setData(0, SelectionObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(&object)));
    // The color and the time are stored as typed values and not as text, so that the column
    // delegates can draw them.
    item->setData(1, Qt::EditRole, GetObjectColor(object, 1.0, false));
    item->setData(2, Qt::EditRole, ToQDateTime(object.modificationTime()));
    // editItem needs this flag. It covers the whole row, though editing is only ever started in
    // column 0.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void ObjectSelectionDialog::Update()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    m_tree->clear();
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* toSelect = nullptr;
    std::unordered_set<const domain::Object*> listed;
    const Collator collator;
    // Depth first: each object, then its sub-objects of the class by name.
    std::vector<domain::Object*> pending(m_candidates.rbegin(), m_candidates.rend());
    // The stack is filled in reverse so that the first candidate is popped first. With candidates
    // A and B and children A1 and A2 of A, it holds B, A; popping A pushes A2 and then A1, and the
    // rows come out as A, A1, A2, B.
    while (!pending.empty()) {
        domain::Object* object = pending.back();
        pending.pop_back();
        // An object can be a candidate and also a child of another one. It is listed once, where
        // the walk first meets it.
        if (!listed.insert(object).second) {
            continue;
        }
        // An invisible object gets no row, but its children are still visited below.
        if (!object->IsInvisible()) {
            QTreeWidgetItem* item = MakeItem(*object);
            items.append(item);
            if (object == m_objectToSelect || object == m_objectToEdit) {
                toSelect = item;
            }
        }
        const std::vector<domain::Object*> children = object->GetChildrenOfClass(m_classId);
        if (!children.empty()) {
            const std::vector<const domain::Object*> sorted =
                SortedByName(std::vector<const domain::Object*>(children.begin(), children.end()), collator);
            for (auto child = sorted.rbegin(); child != sorted.rend(); ++child) {
                pending.push_back(const_cast<domain::Object*>(*child));
            }
        }
    }
    // The rows must be in the tree before one of them can be scrolled to, made current or edited.
    m_tree->addTopLevelItems(items);
    if (toSelect) {
        m_tree->scrollToItem(toSelect);
        m_tree->setCurrentItem(toSelect);
        toSelect->setSelected(true);
        if (GetItemObject(*toSelect) == m_objectToEdit) {
            m_tree->editItem(toSelect, 0);
        }
    }
    // The notes are dropped even if their object was not listed, so they count for one rebuild
    // only.
    m_objectToSelect = nullptr;
    m_objectToEdit = nullptr;
    m_updating = wasUpdating;
    // Clearing the tree drops the selection without a sure signal, so the button is brought up to
    // date by hand.
    UpdateOkButton();
}

// The result is gathered only here; rejecting the dialog leaves m_selectedObjects as it was.
void ObjectSelectionDialog::accept()
{
    m_selectedObjects.clear();
    for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
        if (domain::Object* object = GetItemObject(*item)) {
            m_selectedObjects.insert(object);
        }
    }
    QDialog::accept();
}

// Lets the arrow keys move the selection in the list while the focus stays in the filter field.
// The event is passed on in any case.
bool ObjectSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filterEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
            QTreeWidgetItem* target = nullptr;
            const int count = m_tree->topLevelItemCount();
            if (!selected.isEmpty()) {
                // The first selected item in list order.
                QTreeWidgetItem* first = selected.front();
                for (QTreeWidgetItem* item : selected) {
                    if (m_tree->indexOfTopLevelItem(item) < m_tree->indexOfTopLevelItem(first)) {
                        first = item;
                    }
                }
                // Both calls step over rows hidden by the filter and give null at the end of the
                // list, where the selection then stays.
                target = key == Qt::Key_Up ? m_tree->itemAbove(first) : m_tree->itemBelow(first);
            } else if (count > 0) {
                target = key == Qt::Key_Up ? m_tree->itemAbove(m_tree->topLevelItem(count - 1))
                                           : m_tree->itemBelow(m_tree->topLevelItem(0));
            }
            if (target) {
                m_tree->setCurrentItem(target);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ObjectSelectionDialog::ApplyFilter(const QString& text)
{
    // Painting is held back until all rows are settled.
    m_tree->setUpdatesEnabled(false);
    QTreeWidgetItem* first = nullptr;
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_tree->topLevelItem(row);
        // The whole path is searched, so an ancestor's name also finds the objects below it:
        // "floor 2" keeps "Building A > Floor 2 > Room".
        const bool shown = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive);
        // Equal values mean that the row is in the wrong state; rows that are already right are
        // not touched.
        if (item->isHidden() == shown) {
            item->setHidden(!shown);
        }
        if (shown && !first) {
            first = item;
        }
    }
    m_tree->setUpdatesEnabled(true);
    // A row that is now hidden must not stay selected, or accept would return it. Selecting the
    // first match lets the user confirm right after typing; without a match nothing is selected.
    m_tree->clearSelection();
    if (first) {
        m_tree->setCurrentItem(first);
        first->setSelected(true);
    }
}

void ObjectSelectionDialog::UpdateOkButton()
{
    QPushButton* ok = m_buttonBox->button(QDialogButtonBox::Ok);
    ok->setEnabled((m_flags & AllowEmpty) != 0 || !m_tree->selectedItems().isEmpty());
}

void ObjectSelectionDialog::CreateObject()
{
    const QString description = tr("New %1").arg(ClassIdTranslator::GetTable().GetName(m_classId, false));
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Object* object = CreateObjectFromClassId(m_classId, {});
    // The object is committed before it gets its name, so creating and naming are two undo steps,
    // and cancelling the dialog later does not take the object back.
    transaction->Commit(description);
    // The object goes to the end of the candidates; renaming it sorts them again.
    m_candidates.push_back(object);
    // Makes the next Update select the new row and open its name editor.
    m_objectToEdit = object;
    ScheduleUpdate();
}

void ObjectSelectionDialog::RenameCurrent()
{
    if (QTreeWidgetItem* item = m_tree->currentItem()) {
        m_tree->editItem(item, 0);
    }
}

void ObjectSelectionDialog::SelectAllVisible()
{
    // Starts from nothing, so that a hidden row selected earlier does not stay in the selection.
    m_tree->clearSelection();
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_tree->topLevelItem(row);
        if (!item->isHidden()) {
            item->setSelected(true);
        }
    }
}

void ObjectSelectionDialog::ClearTreeSelection()
{
    m_tree->clearSelection();
}

void ObjectSelectionDialog::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // The signal comes for a change in any column, whether by the user or by code; only the user's
    // edit of the name goes on.
    if (m_updating || !item || column != 0) {
        return;
    }
    domain::Object* object = GetItemObject(*item);
    if (!object) {
        return;
    }
    // The item shows the path: a text that still starts with the ancestors'
    // names renames the object alone.
    QString name = item->text(0);
    const QString prefix = GetObjectPathPrefix(*object);
    // With the prefix "Building A > " of 13 characters, "Building A > Hall" becomes "Hall". The
    // editor starts with the bare name, so a text without the prefix is taken whole as the new
    // name.
    if (!prefix.isEmpty() && name.startsWith(prefix)) {
        name = name.mid(prefix.size());
    }
    // The edit left the bare name in the row although nothing changed. The path is put back
    // without a transaction, so no empty undo step arises; the flag keeps setText from calling
    // this handler again.
    if (name.toStdString() == object->GetName()) {
        m_updating = true;
        item->setText(0, GetObjectPath(*object));
        m_updating = false;
        return;
    }
    {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        object->SetName(name.toStdString());
        transaction->Commit(tr("Rename"));
    }
    // The new name can change the object's place among the candidates.
    SortCandidates();
    m_objectToSelect = object;
    // Update deletes the rows, so it is requested and not called directly from within the change
    // signal of one of them. The rebuild also replaces the typed name with the full path.
    ScheduleUpdate();
}

} // namespace hl::gui
