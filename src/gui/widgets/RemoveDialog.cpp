#include "gui/widgets/RemoveDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Transaction.h"

#include "domain/Object.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace hl::gui {

namespace {

QString RemoveDialogText(const char* text)
{
    return QCoreApplication::translate("hl::gui::RemoveDialog", text);
}

// The objects that go with the object: its children and the domain objects
// destroyed together with it, each once, in natural order of their names.
std::vector<const domain::Object*> CollectRemovedWith(const domain::Object& object, const Collator& collator)
{
    std::vector<const domain::Object*> found;
    std::unordered_set<const domain::Object*> seen;
    for (const domain::Object* child : object.children()) {
        if (seen.insert(child).second) {
            found.push_back(child);
        }
    }
    for (const serialization::StateObject* dependent : object.CollectDestroyedWith()) {
        const auto* domainObject = dynamic_cast<const domain::Object*>(dependent);
        if (domainObject && seen.insert(domainObject).second) {
            found.push_back(domainObject);
        }
    }
    return SortedByName(found, collator);
}

} // namespace

RemoveDialog::RemoveDialog(const ObjectSet& objects, QWidget* parent)
    : KernelDialogBase<QDialog>(RemoveDialogText("Remove"), parent)
    , m_objects(objects)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(RemoveDialogText("Are you sure you want to remove the following items?"), this));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const Collator collator;
    const std::vector<const domain::Object*> top =
        SortedByName(std::vector<const domain::Object*>(m_objects.begin(), m_objects.end()), collator);
    std::unordered_set<const domain::Object*> walked;
    AddItems(nullptr, top, walked);
    FitTreeWidth();
}

void RemoveDialog::FitTreeWidth()
{
    // Wide enough for its longest entry, as far as the screen allows: a
    // haul's entry names both its tasks and would otherwise be cut.
    QAbstractItemView& view = *m_tree;
    // Lays the rows out now: the widths are measured from them.
    view.doItemsLayout();
    const int contents = view.sizeHintForColumn(0) + 2 * m_tree->frameWidth()
        + m_tree->verticalScrollBar()->sizeHint().width();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int limit = screen ? screen->availableGeometry().width() * 9 / 10 : contents;
    m_tree->setMinimumWidth(std::min(contents, limit));
}

void RemoveDialog::AddItems(QTreeWidgetItem* parent, const std::vector<const domain::Object*>& objects,
    std::unordered_set<const domain::Object*>& walked)
{
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    const Collator collator;
    for (const domain::Object* object : objects) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setIcon(0, classes.GetIcon(object->GetClassId(), true));
        item->setText(0, QStringLiteral("%1: %2").arg(classes.GetName(object->GetClassId(), false),
                             QString::fromStdString(object->GetName())));
        // Each object is walked once: one met again (through another parent
        // or a ring of dependencies) is listed without its contents.
        if (!walked.insert(object).second) {
            continue;
        }
        AddItems(item, CollectRemovedWith(*object, collator), walked);
        item->setExpanded(true);
    }
}

bool RemoveDialog::TakesOthersAlong(const domain::Object& object)
{
    return !object.children().empty() || !object.CollectDestroyedWith().empty();
}

bool RemoveDialog::Remove(const ObjectSet& objects, QWidget* parent)
{
    if (objects.empty()) {
        return false;
    }
    const bool asks = std::any_of(
        objects.begin(), objects.end(), [](const domain::Object* object) { return TakesOthersAlong(*object); });
    if (!asks) {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        DestroyObjects(objects);
        transaction->Commit(RemoveDialogText("Remove"));
        return true;
    }
    RemoveDialog dialog(objects, parent);
    return dialog.exec() == 1;
}

void RemoveDialog::DestroyObjects(const ObjectSet& objects)
{
    if (objects.empty()) {
        return;
    }
    // In a fixed order, so that a removal and its redo destroy alike.
    std::vector<domain::Object*> ordered(objects.begin(), objects.end());
    std::sort(ordered.begin(), ordered.end(), domain::Object::Less());
    const serialization::ObjectManager& manager = ordered.front()->GetStateManager().GetObjectManager();
    std::vector<boost::uuids::uuid> ids;
    ids.reserve(ordered.size());
    for (const domain::Object* object : ordered) {
        ids.push_back(object->GetObjectId());
    }
    // An object that went with an earlier one (a child, a dependent) is no
    // longer found and is not touched.
    for (const boost::uuids::uuid& id : ids) {
        if (serialization::StateObject* object = manager.GetObject(id)) {
            object->Destroy();
        }
    }
}

void RemoveDialog::accept()
{
    DestroyObjects(m_objects);
    QDialog::accept();
}

} // namespace hl::gui
