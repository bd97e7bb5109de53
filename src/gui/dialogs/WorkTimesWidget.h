#pragma once

// The work time of one or more days of a generator: "Unset", "Non-working
// time" or "Working time" with its spans in a table whose empty last row
// takes a new span. Every change goes straight into the generator.

#include "date/WeekDay.h"

#include <QWidget>

#include <memory>
#include <set>

class QRadioButton;

namespace hl::date {
class Generator;
} // namespace hl::date

namespace hl::gui {

class KernelTableWidget;
class SpansAdapterInterface;

class WorkTimesWidget : public QWidget {
    Q_OBJECT

public:
    // A work week or an exception; any other generator throws
    // std::runtime_error. The generator is not owned.
    WorkTimesWidget(date::Generator& generator, QWidget* parent);
    ~WorkTimesWidget() override;

    // The days edited together (an exception's single set answers to any).
    void SetDays(const std::set<date::WeekDay>& days);

    void SetStateUnset();
    void SetStateNonWorking();
    void SetStateWorking();

    KernelTableWidget* GetTable() const;
    QRadioButton* GetUnsetButton() const { return m_unset; }
    QRadioButton* GetNonWorkingButton() const { return m_nonWorking; }
    QRadioButton* GetWorkingButton() const { return m_working; }

private:
    // Sets the button of the days' common state, none when they differ, and
    // enables the spans only for working days.
    void UpdateStateButtons();
    template <class Change>
    void ChangeDays(Change change);

    std::unique_ptr<SpansAdapterInterface> m_adapter;
    QRadioButton* m_unset;
    QRadioButton* m_nonWorking;
    QRadioButton* m_working;
    class Table;
    Table* m_table;
};

} // namespace hl::gui
