#pragma once

#include "gui/framework/KernelDialogBase.h"

#include "domain/Value.h"
#include "serialization/PropertyInfo.h"

#include <QString>
#include <QStringList>

#include <boost/uuid/uuid.hpp>

#include <string>
#include <vector>

class QModelIndex;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::domain {
class Calendar;
}
namespace hl::presentation {
class Criterion;
class ObjectFilter;
} // namespace hl::presentation

namespace hl::gui {

// Edits the criteria of an object filter as a tree of AND and OR groups,
// rules (property, operator, value) and, for hauls, route criteria. Edits go
// straight into the criteria inside the dialog's transaction; the tree is
// rebuilt from the filter after each of them.
class AdvancedFilterDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    enum Column : int {
        PropertyColumn = 0,
        OperatorColumn = 1,
        ValueColumn = 2,
    };

    // A property that rules can use.
    struct AvailableProperty {
        std::string name;
        serialization::PropertyInfo info;
        QString displayName;
    };

    AdvancedFilterDialog(presentation::ObjectFilter& filter, const boost::uuids::uuid& classId, QWidget* parent = nullptr);

    // Rebuilds the tree from the filter.
    void Update() override;

    // Adds a rule, or with routeCriterion a route criterion through its dialog.
    void Add(bool routeCriterion);
    // Deletes the criteria of the selected items with their sub-criteria.
    void RemoveSelected();

    const std::vector<AvailableProperty>& GetAvailableProperties() const { return m_properties; }
    // The texts of the operators, by operator value.
    const QStringList& GetOperatorTexts() const { return m_operatorTexts; }
    // The criterion an item stands for, or null.
    presentation::Criterion* GetCriterion(const QTreeWidgetItem* item) const;
    // The value a rule on that property starts with.
    static domain::Value GetDefaultValue(const serialization::PropertyInfo& info);

    QTreeWidget* GetTree() const { return m_tree; }
    QPushButton* GetAddButton() const { return m_addButton; }
    // Null unless the filter is of hauls.
    QPushButton* GetAddRouteButton() const { return m_addRouteButton; }
    QPushButton* GetRemoveButton() const { return m_removeButton; }

private:
    void AddItem(presentation::Criterion& criterion, QTreeWidgetItem* parentItem, const domain::Calendar* calendar);
    void FillRuleItem(QTreeWidgetItem& item, const presentation::Criterion& criterion, const domain::Calendar* calendar);
    // The place of the property among the available ones, or -1.
    int FindProperty(const std::string& name) const;
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnItemDoubleClicked(QTreeWidgetItem* item);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);

    presentation::ObjectFilter* m_filter;
    boost::uuids::uuid m_classId;
    QTreeWidget* m_tree = nullptr;
    std::vector<AvailableProperty> m_properties;
    QStringList m_operatorTexts;
    bool m_updating = false;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_addRouteButton = nullptr;
    QPushButton* m_removeButton = nullptr;
};

// How a route criterion reads in the filter's tree.
QString DescribeRouteCriterion(const presentation::Criterion& criterion);

} // namespace hl::gui
