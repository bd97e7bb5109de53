#pragma once

#include "gui/ObjectSet.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace hl::gui {

// Chooses any number of objects from a list of them, ordered by name.
class ObjectSelectionDialog : public QDialog {
    Q_OBJECT

public:
    ObjectSelectionDialog(const ObjectSet& objects, QWidget* parent);

    QListWidget* GetList() const { return m_list; }
    ObjectSet GetChosenObjects() const;

private:
    std::vector<domain::Object*> m_objects;
    QListWidget* m_list = nullptr;
};

} // namespace hl::gui
