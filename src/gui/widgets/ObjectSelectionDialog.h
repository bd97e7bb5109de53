#pragma once

#include "gui/framework/DialogBase.h"
#include "gui/framework/ObjectSet.h"

#include "domain/Object.h"

#include <QDialog>
#include <QString>

#include <boost/uuid/uuid.hpp>

#include <unordered_set>
#include <vector>

class QAction;
class QDialogButtonBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::gui {

// The modal "Select %1" dialog that picks one or several objects of a class
// from a filterable flat list of candidates and their sub-objects of the
// class, with their name paths, colours and modification times. New objects
// of the class can be made there and objects renamed, each in a step of its
// own.
class ObjectSelectionDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    enum Flag : int {
        // OK stays enabled without a selection.
        AllowEmpty = 1,
        // "New %1" when objects of the class can be made.
        AllowNew = 2,
        // Several objects at once.
        MultipleSelection = 4,
    };

    // Lists the objects, each followed by its sub-objects of the class.
    ObjectSelectionDialog(const boost::uuids::uuid& classId, const ObjectSet& objects, int flags, QWidget* parent);
    // Lists the objects of exactly the class under the class's root object
    // in the open project.
    ObjectSelectionDialog(const boost::uuids::uuid& classId, int flags, QWidget* parent);

    // The objects chosen by OK; empty before and after Cancel.
    const ObjectSet& GetSelectedObjects() const { return m_selectedObjects; }

    void Update() override;
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTreeWidget* GetTree() const { return m_tree; }
    QLineEdit* GetFilterEdit() const { return m_filterEdit; }
    QDialogButtonBox* GetButtonBox() const { return m_buttonBox; }
    // The tool bar's action of that text, or null.
    QAction* FindAction(const QString& text) const;
    // The object an item of the tree stands for.
    static domain::Object* GetItemObject(const QTreeWidgetItem& item);

private:
    void ApplyFilter(const QString& text);
    void UpdateOkButton();
    void CreateObject();
    void RenameCurrent();
    void SelectAllVisible();
    void ClearTreeSelection();
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void SortCandidates();
    QTreeWidgetItem* MakeItem(domain::Object& object) const;

    boost::uuids::uuid m_classId;
    QTreeWidget* m_tree = nullptr;
    ObjectSet m_selectedObjects;
    QLineEdit* m_filterEdit = nullptr;
    int m_flags;
    QDialogButtonBox* m_buttonBox = nullptr;
    std::vector<domain::Object*> m_candidates;
    domain::Object* m_objectToSelect = nullptr;
    domain::Object* m_objectToEdit = nullptr;
    bool m_updating = false;
};

// The object's name after the names of its ancestors from the outermost,
// the project and invisible ancestors left out, joined with " > ".
QString GetObjectPath(const domain::Object& object);

// Lets the user choose several of the objects (always multiple selection);
// empty when the dialog is cancelled.
template <class T>
std::unordered_set<T*> PickObjects(QWidget* parent, const std::unordered_set<T*>& objects, int flags)
{
    const ObjectSet candidates(objects.begin(), objects.end());
    ObjectSelectionDialog dialog(T::ClassId(), candidates, flags | ObjectSelectionDialog::MultipleSelection, parent);
    dialog.exec();
    std::unordered_set<T*> chosen;
    for (domain::Object* object : dialog.GetSelectedObjects()) {
        if (auto* typed = dynamic_cast<T*>(object)) {
            chosen.insert(typed);
        }
    }
    return chosen;
}

} // namespace hl::gui
