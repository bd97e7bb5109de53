#pragma once

#include "gui/panels/KernelWidgetBase.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::presentation {
class Report;
}

namespace hl::gui {

class ItemDelegate;
class ItemViewStateManager;
class PropertySelectionWidget;
class TreeOrderWidget;
class Transaction;

// Edits the definition of one report: name, subject class, columns and
// their order, grouping with intervals, aggregates with weights, and the
// four options. Each edit is one undo step; the rows themselves are the
// report view's business.
class ReportWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    enum Column : int {
        NameColumn = 0,
        GroupColumn = 1,
        IntervalColumn = 2,
        FunctionColumn = 3,
        WeightColumn = 4,
    };

    // With refreshAfterEdit the panel refreshes itself after each of its
    // edits; without, its owner refreshes it.
    explicit ReportWidget(QWidget* parent = nullptr, bool refreshAfterEdit = false);

    // Null shows the empty, disabled panel.
    void SetReport(presentation::Report* report);
    presentation::Report* GetReport() const { return m_report; }
    void Update() override;
    // Writes a Group, Interval, Function or Weight cell back to the report.
    void ItemChanged(QTreeWidgetItem* item, int column);

    // The interval keys the report stores with their display texts, in order.
    static const std::vector<std::pair<QString, QString>>& GetIntervals();

    QLineEdit* GetNameEdit() const { return m_nameEdit; }
    QComboBox* GetSubjectBox() const { return m_subjectBox; }
    PropertySelectionWidget* GetPropertyChooser() const { return m_chooser; }
    TreeOrderWidget* GetColumnsWidget() const { return m_columns; }
    QTreeWidget* GetColumnsTree() const;
    QCheckBox* GetHierarchyBox() const { return m_hierarchyBox; }
    QCheckBox* GetTotalsBox() const { return m_totalsBox; }
    QCheckBox* GetSummariesBox() const { return m_summariesBox; }
    QCheckBox* GetCrosstabBox() const { return m_crosstabBox; }

private:
    // Runs the change in one transaction committed under the description;
    // nothing while refilling or without a report.
    void Edit(const QString& description, const std::function<void(presentation::Report&)>& change);
    void AddColumns(const QStringList& names);
    void RemoveSelectedColumns();
    void StoreColumnOrder();
    void StoreGroups();
    void StoreIntervals(const QString& column, const QVariant& cell);
    void FillColumns();
    void FillColumnCells(QTreeWidgetItem& item, const std::string& name);

    presentation::Report* m_report = nullptr;
    bool m_updating = false;
    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_subjectBox = nullptr;
    PropertySelectionWidget* m_chooser = nullptr;
    TreeOrderWidget* m_columns = nullptr;
    QCheckBox* m_hierarchyBox = nullptr;
    QCheckBox* m_totalsBox = nullptr;
    QCheckBox* m_summariesBox = nullptr;
    QCheckBox* m_crosstabBox = nullptr;
    ItemViewStateManager* m_chooserState = nullptr;
    ItemViewStateManager* m_columnsState = nullptr;
    ItemDelegate* m_intervalDelegate = nullptr;
    ItemDelegate* m_functionDelegate = nullptr;
    ItemDelegate* m_weightDelegate = nullptr;
    bool m_refreshAfterEdit = false;
};

} // namespace hl::gui
