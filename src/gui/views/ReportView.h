#pragma once

#include "gui/graphics/GraphicalView.h"

#include "domain/Value.h"
#include "presentation/Report.h"

#include <QPointer>
#include <QVariant>

namespace hl::gui {

// A report shown as a read-only grid: the evaluated rows with their groups,
// members and grand totals, or a cross tabulation as a matrix. The column
// header reorders the report's columns and picks its sort columns.
class ReportView : public GraphicalView {
    Q_OBJECT

public:
    ReportView(DocumentViewManager& manager, presentation::Report& report);
    ~ReportView() override;

    presentation::Report* GetReport() const;

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override;
    bool SupportsActiveFilter() const override { return true; }
    void Activate() override;
    void Deactivate() override;
    int GetExportFlags() const override;
    void UpdateGridContents() override;
    void UpdateGridHeaders() override;
    void MoveGridColumn(int oldIndex, int newIndex) override;

    // A report cell as the grid shows it, formatted like the column's
    // property.
    QVariant MakeCellValue(int column, const domain::Value& value) const;
    // A crosstab header or cell: the value's group bucket as "lower - upper".
    QVariant MakeCrosstabValue(int column, const domain::Value& value) const;

private:
    void FillRows(const presentation::Report::Row& row, int depth);
    void FillCrosstab(const presentation::Report::Row& root);
    void OnSortIndicatorChanged(int column, Qt::SortOrder order);

    // Only a QObject pointer keeps track of a removed report; the report is
    // found again by the view's id.
    boost::uuids::uuid m_reportId;
    bool m_updating = false;
};

} // namespace hl::gui
