/*
 * Removes a set of objects in one transaction. Remove asks for consent if HasChildrenOrDependents
 * finds a reason to, reduces the set with GetTopmost, and destroys what is left in a sorted order.
 * The transaction starts only after the question, so a refusal leaves nothing to undo.
 */
#include "gui/RemoveDialog.h"

#include "gui/Accessors.h"
#include "gui/Transaction.h"

#include "domain/Object.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <algorithm>
#include <vector>

namespace hl::gui {

// Walks up each object's parents until one is found in the set. With A, its grandchild B and an
// unrelated C in the set, B is dropped even if the parent between them is not selected, leaving A
// and C.
ObjectSet RemoveDialog::GetTopmost(const ObjectSet& objects)
{
    ObjectSet result;
    for (domain::Object* object : objects) {
        bool underAnother = false;
        for (domain::Object* ancestor = object->parent(); ancestor && !underAnother; ancestor = ancestor->parent()) {
            underAnother = objects.count(ancestor) != 0;
        }
        if (!underAnother) {
            result.insert(object);
        }
    }
    return result;
}

bool RemoveDialog::HasChildrenOrDependents(const ObjectSet& objects)
{
    return std::any_of(objects.begin(), objects.end(), [](const domain::Object* object) {
        // The objects destroyed together with it depend on it.
        return !object->children().empty() || !object->CollectDestroyedWith().empty();
    });
}

bool RemoveDialog::Remove(const ObjectSet& objects, QWidget* parent)
{
    if (objects.empty()) {
        return false;
    }
    if (HasChildrenOrDependents(objects)) {
        // The number counts the whole set, before GetTopmost reduces it: a parent selected with
        // its child counts as 2.
        const QString text = QCoreApplication::translate(
            "hl::gui::RemoveDialog", "Remove %n object(s) together with their contents and the objects that depend on them?",
            nullptr, static_cast<int>(objects.size()));
        if (QMessageBox::question(parent, QCoreApplication::translate("hl::gui::RemoveDialog", "Remove"), text)
            != QMessageBox::Yes) {
            return false;
        }
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Ordered, so that one removal never meets an object another one took.
    std::vector<domain::Object*> topmost;
    // Destroying an object takes its children along, so a descendant left in the list would be a
    // dangling pointer by its turn.
    for (domain::Object* object : GetTopmost(objects)) {
        topmost.push_back(object);
    }
    std::sort(topmost.begin(), topmost.end(), domain::Object::Less());
    for (domain::Object* object : topmost) {
        object->Destroy();
    }
    transaction->Commit(QCoreApplication::translate("hl::gui::RemoveDialog", "Remove"));
    return true;
}

} // namespace hl::gui
