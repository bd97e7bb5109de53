#pragma once

#include "gui/panels/KernelWidgetBase.h"

#include <boost/uuid/uuid.hpp>

#include <vector>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::domain {
class Object;
}
namespace hl::presentation {
class Filter;
class ObjectFilter;
} // namespace hl::presentation

namespace hl::gui {

class Collator;

// The picks of one class of objects in a user filter: whether the filter has
// an object filter for the class, which objects it includes or excludes
// explicitly, and which pass. Changes go straight into the objects inside
// the transaction of the dialog that shows the panel.
class ObjectFilterWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    enum Column : int {
        NameColumn = 0,
        IncludeColumn = 1,
        ExcludeColumn = 2,
        PresentColumn = 3,
    };

    ObjectFilterWidget(presentation::Filter& filter, const boost::uuids::uuid& classId, QWidget* parent = nullptr);

    void Update() override;

    presentation::ObjectFilter* GetObjectFilter() const { return m_objectFilter; }
    QGroupBox* GetEnableBox() const { return m_enableBox; }
    QTreeWidget* GetTree() const { return m_tree; }
    QPushButton* GetIncludeAllButton() const { return m_includeAllButton; }
    QPushButton* GetExcludeAllButton() const { return m_excludeAllButton; }
    QPushButton* GetClearButton() const { return m_clearButton; }
    QPushButton* GetAdvancedButton() const { return m_advancedButton; }
    // The objects of the tree's rows, in tree order.
    const std::vector<domain::Object*>& GetShownObjects() const { return m_objects; }

private:
    void Fill(domain::Object& object, QTreeWidgetItem* parentItem, const Collator& collator);
    void OnEnableToggled(bool enabled);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // Sets or removes the pick of every shown object, then drops the criteria.
    void PickAll(bool set, bool include);
    void OpenAdvanced();

    presentation::Filter* m_filter;
    presentation::ObjectFilter* m_objectFilter = nullptr;
    QTreeWidget* m_tree = nullptr;
    boost::uuids::uuid m_classId;
    std::vector<domain::Object*> m_objects;
    QGroupBox* m_enableBox = nullptr;
    QPushButton* m_includeAllButton = nullptr;
    QPushButton* m_excludeAllButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_advancedButton = nullptr;
};

} // namespace hl::gui
