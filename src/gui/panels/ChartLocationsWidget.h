#pragma once

// The locations a chart counts: first-level locations and polygons drawn
// on the map. A chart without any counts every location. Changes go
// straight into the chart, inside the hosting dialog's transaction.

#include "gui/panels/KernelTableWidget.h"

#include <QWidget>

#include <functional>
#include <unordered_set>

class QAction;

namespace hl::domain {
class Object;
}

namespace hl::presentation {
class Chart;
}

namespace hl::gui {

// Lets the user choose several of the candidate objects of any class in the
// modal object selection dialog; empty when cancelled.
std::unordered_set<domain::Object*> PickChartObjects(
    QWidget* parent, const std::unordered_set<domain::Object*>& candidates, int flags);

class ChartLocationsWidget : public QWidget {
    Q_OBJECT

public:
    class Impl : public KernelTableWidget {
    public:
        // The callback runs at the end of every refill.
        Impl(presentation::Chart& chart, std::function<void()> refilled, QWidget* parent);

        void Update() override;
        void DeleteRows() override;
        void SetCellData(int /*row*/, int /*column*/) override {}
        bool CanInsert() const override { return false; }

    private:
        presentation::Chart& m_chart;
        std::function<void()> m_refilled;
    };

    ChartLocationsWidget(presentation::Chart& chart, QWidget* parent);

    // Refills the table.
    virtual void Update();
    // Adds the chosen first-level locations and map polygons.
    void Add();
    void Remove();
    void RemoveAll();

    Impl* GetTable() const { return m_table; }
    QAction* GetAddAction() const { return m_add; }
    QAction* GetRemoveAction() const { return m_remove; }
    QAction* GetRemoveAllAction() const { return m_removeAll; }

private:
    // Shows the text of a chart without locations in place of rows.
    void OnRefilled();

    presentation::Chart& m_chart;
    Impl* m_table;
    QAction* m_add = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_removeAll = nullptr;
};

} // namespace hl::gui
