#pragma once

// What the object grid and Gantt view tests share: the sample plan in an
// open document, one grid view on it, shown, and the ways to reach its rows,
// cells and history.

#include "ViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/views/ObjectGridView.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace hl::domain {
class Task;
}

namespace hl::gui::test {

class GridViewFixture : public ::testing::Test {
protected:
    GridViewFixture();
    ~GridViewFixture() override;
    void TearDown() override;

    // Shows the view and builds it.
    void Open(std::unique_ptr<ObjectGridView> view);
    // Runs the edit as one step and rebuilds the view.
    void Edit(const QString& description, const std::function<void()>& edit);
    void Rebuild();
    // A task under the parent (the root task for none), with the name.
    domain::Task* AddTask(const std::string& name, domain::Task* parent = nullptr);
    void SetColumns(const std::vector<std::string>& columns);
    void SetObjectInt(domain::Object& object, const QString& word, int value);
    int GetObjectInt(const domain::Object& object, const QString& word, int defaultValue = -1000) const;

    GraphicalView::Table& Grid() const { return *m_view->GetGrid(); }
    int RowOf(const domain::Object& object) const;
    int ColumnOf(const QString& name) const;
    int LastRow() const { return Grid().GetRowCount() - 1; }
    // The grid gets the keyboard, as when the user clicks into it.
    void FocusGrid();
    // Selects whole rows, or single cells of one column.
    void SelectRows(std::initializer_list<int> rows);
    void SelectCells(std::initializer_list<int> rows, int column);
    // Types the value into the cell as an edit of the user's.
    void Type(int row, int column, const QVariant& value);
    QString CellText(int row, int column) const;

    domain::Project& Project() { return m_document.GetProject(); }
    domain::Task& Cut() { return *m_document.GetSample().cutTask; }
    domain::Task& Fill() { return *m_document.GetSample().fillTask; }
    QString LastStep() const;
    int UndoCount() const;

    bool m_applicationReady;
    SampleViewDocument m_document;
    DocumentViewManager m_manager;
    std::unique_ptr<ObjectGridView> m_view;
};

} // namespace hl::gui::test
