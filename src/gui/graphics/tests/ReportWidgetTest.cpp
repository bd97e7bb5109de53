/*
 * Drives a report panel through its own widgets and checks what the report then holds and which
 * undo step the document recorded. The fixture puts one report with four columns into a sample
 * document and shows a panel that has no report yet, so tests that need a filled panel call
 * SetReport. Edits reach the report at once, while the panel refills itself when queued events
 * run. That is why tests call processEvents between an edit and the next look at the panel, and
 * look rows up again afterwards.
 */
#include "GraphicalViewTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/ReportWidget.h"
#include "gui/widgets/OrderWidgetBase.h"
#include "gui/widgets/PropertySelectionWidget.h"

#include "domain/Haul.h"
#include "domain/Task.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using hl::gui::ReportWidget;
using hl::presentation::Report;
using Columns = Report::Columns;
using namespace hl::gui::test;

class ReportWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document.Edit(QStringLiteral("Report"), [this] {
            m_report = hl::serialization::Create<Report>(static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
            m_report->SetName("Quantities");
            // The columns differ in kind, which later tests rely on: startTime takes named
            // intervals as a date, quantity takes typed boundaries as a number.
            m_report->SetProperty("columns", Columns {"name", "startTime", "quantity", "completion"});
        });
        // With true as second argument the panel refills itself after an edit, once queued events
        // run. The last test passes false and gets no such refresh.
        m_panel = std::make_unique<ReportWidget>(nullptr, true);
        m_panel->resize(420, 720);
        m_panel->show();
    }

    // Changes the grouping in the document rather than through the tree, then calls Update so the
    // panel shows it without waiting for queued events. It may run before SetReport; the panel
    // then reads the groups when it gets the report.
    void SetGroups(const Columns& groups)
    {
        m_document.Edit(QStringLiteral("Groups"), [&] { m_report->SetProperty("groupBy", groups); });
        m_panel->Update();
    }

    QTreeWidget& Tree() const { return *m_panel->GetColumnsTree(); }

    // Finds a row by the column name stored under Qt::UserRole in its name cell, not by the text
    // shown. If a column occurs twice the first row wins, and an unlisted column gives nullptr.
    // Look the row up again after processEvents, because a refill may replace the items.
    QTreeWidgetItem* Row(const std::string& column) const
    {
        for (int index = 0; index < Tree().topLevelItemCount(); ++index) {
            QTreeWidgetItem* item = Tree().topLevelItem(index);
            if (item->data(ReportWidget::NameColumn, Qt::UserRole).toString().toStdString() == column) {
                return item;
            }
        }
        return nullptr;
    }

    QString LastStep() { return m_document.GetDocument().GetLastChangeDescription(); }

    // Members are destroyed in reverse order, so the panel goes before the document that holds its
    // report. Keep the document declared first.
    SampleViewDocument m_document;
    Report* m_report = nullptr;
    std::unique_ptr<ReportWidget> m_panel;
};

TEST_F(ReportWidgetTest, WithoutAReportThePanelIsEmptyAndChangesNothing)
{
    // Counted after SetUp, so creating the report is not part of the comparison below.
    const int steps = m_document.GetUndoCount();
    EXPECT_FALSE(m_panel->isEnabled());
    EXPECT_TRUE(m_panel->GetNameEdit()->text().isEmpty());
    EXPECT_EQ(m_panel->GetSubjectBox()->currentIndex(), -1);
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    // These setters work on a disabled widget, where click() would do nothing, so the panel's
    // handlers are really exercised while it has no report.
    m_panel->GetTotalsBox()->setChecked(true);
    m_panel->GetSubjectBox()->setCurrentIndex(1);
    m_panel->GetNameEdit()->setText(QStringLiteral("Never"));
    // QLineEdit::setText does not emit editingFinished, so the signal that commits the name is
    // sent by hand.
    Q_EMIT m_panel->GetNameEdit()->editingFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_document.GetUndoCount(), steps);

    // Refilling from a report, also twice and with the report changed
    // underneath, opens no transaction either.
    m_panel->SetReport(m_report);
    m_panel->SetReport(m_report);
    m_document.Edit(QStringLiteral("Rename"), [this] { m_report->SetName("Volumes"); });
    // Taken after the rename, which is a step of its own. What is compared is the count before and
    // after the panel's refresh.
    const int afterRename = m_document.GetUndoCount();
    m_panel->Update();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_document.GetUndoCount(), afterRename);
    EXPECT_TRUE(m_panel->isEnabled());
    EXPECT_EQ(m_panel->GetNameEdit()->text(), "Volumes");
    EXPECT_EQ(m_panel->GetSubjectBox()->currentText(), "Tasks");
    EXPECT_EQ(Tree().topLevelItemCount(), 4);

    // Going back to no report has to clear the old contents too, not just disable the panel.
    m_panel->SetReport(nullptr);
    EXPECT_FALSE(m_panel->isEnabled());
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_FALSE(m_panel->GetTotalsBox()->isChecked());
}

TEST_F(ReportWidgetTest, SubjectsAreTheThreeRowClassesByName)
{
    QStringList subjects;
    for (int index = 0; index < m_panel->GetSubjectBox()->count(); ++index) {
        subjects.append(m_panel->GetSubjectBox()->itemText(index));
    }
    EXPECT_EQ(subjects, QStringList({"Actual hauls", "Hauls", "Tasks"}));

    m_panel->SetReport(m_report);
    // Index 1 is "Hauls" in the list checked above, hence the Haul class id.
    m_panel->GetSubjectBox()->setCurrentIndex(1);
    EXPECT_EQ(m_report->classId(), hl::domain::Haul::ClassId());
    EXPECT_EQ(LastStep(), "Change report subject area");
}

TEST_F(ReportWidgetTest, ColumnsAreAddedAgainAndRemovedByName)
{
    m_panel->SetReport(m_report);
    hl::gui::PropertySelectionWidget& chooser = *m_panel->GetPropertyChooser();
    QTreeWidgetItem* offered = nullptr;
    // The wildcard with MatchRecursive returns items at any depth, so the property is found even
    // when it sits below another item. It is then recognised by its stored name instead of its
    // label.
    const QList<QTreeWidgetItem*> items
        = chooser.GetAvailableTree()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : items) {
        if (item->data(0, Qt::UserRole).toString() == "name") {
            offered = item;
        }
    }
    ASSERT_NE(offered, nullptr);
    chooser.GetAvailableTree()->clearSelection();
    offered->setSelected(true);
    chooser.GetAddButton()->click();
    // A column that is already present may be added again; it goes to the end and leaves the first
    // one in place.
    EXPECT_EQ(m_report->columns(), (Columns {"name", "startTime", "quantity", "completion", "name"}));
    EXPECT_EQ(LastStep(), "Change report columns");

    // The tree must show the fifth row before rows are selected by index.
    QCoreApplication::processEvents();
    ASSERT_EQ(Tree().topLevelItemCount(), 5);
    Tree().clearSelection();
    // Rows 0 and 2 are "name" and "quantity". Removal goes by name, so the second "name" in row 4
    // goes as well, although it is not selected: five columns become "startTime" and "completion".
    Tree().topLevelItem(0)->setSelected(true);
    Tree().topLevelItem(2)->setSelected(true);
    chooser.GetRemoveButton()->click();
    EXPECT_EQ(m_report->columns(), (Columns {"startTime", "completion"}));
    EXPECT_EQ(LastStep(), "Change report columns");

    QCoreApplication::processEvents();
    // Row 1 is now "completion". Current row and selection are both set explicitly, so that
    // nothing left from the removal takes part in the move.
    m_panel->GetColumnsWidget()->SetCurrentRow(1);
    m_panel->GetColumnsWidget()->ClearSelection();
    m_panel->GetColumnsWidget()->SetRowSelected(1, true);
    m_panel->GetColumnsWidget()->MoveToTop();
    EXPECT_EQ(m_report->columns(), (Columns {"completion", "startTime"}));
    EXPECT_EQ(LastStep(), "Change report column order");

    QCoreApplication::processEvents();
    // Reset stores an empty column list; it does not bring back the four columns from SetUp.
    chooser.Reset();
    EXPECT_TRUE(m_report->columns().empty());
    EXPECT_EQ(LastStep(), "Reset report columns");
}

TEST_F(ReportWidgetTest, GroupingDecidesCellsAndOptions)
{
    // One grouping and subject with the option boxes it should enable. The cases show that
    // hierarchy needs tasks without groups, totals need at least one group, and crosstab needs
    // exactly two: it is off at one, on at two and off again at three.
    struct Case {
        Columns groups;
        bool tasks;
        bool hierarchy;
        bool totals;
        bool crosstab;
    };
    const Case cases[] = {
        {{}, true, true, false, false},
        {{}, false, false, false, false},
        {{"name"}, true, false, true, false},
        {{"name", "startTime"}, true, false, true, true},
        {{"name", "startTime", "quantity"}, true, false, true, false},
    };
    m_panel->SetReport(m_report);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups.size());
        // This edit alone does not update the panel at once; SetGroups below calls Update, which
        // shows the new subject and the new groups together.
        m_document.Edit(QStringLiteral("Subject"), [&] {
            m_report->SetProperty("classId", c.tasks ? hl::domain::Task::ClassId() : hl::domain::Haul::ClassId());
        });
        SetGroups(c.groups);
        EXPECT_EQ(m_panel->GetHierarchyBox()->isEnabled(), c.hierarchy);
        EXPECT_EQ(m_panel->GetTotalsBox()->isEnabled(), c.totals);
        EXPECT_EQ(m_panel->GetCrosstabBox()->isEnabled(), c.crosstab);
        EXPECT_TRUE(m_panel->GetSummariesBox()->isEnabled());
        if (c.groups.size() == 2) {
            SaveScreenshot(*m_panel, QStringLiteral("ReportWidget_TwoGroups"));
        }
        for (const std::string& column : m_report->columns()) {
            const bool grouped = std::find(c.groups.begin(), c.groups.end(), column) != c.groups.end();
            const QTreeWidgetItem* row = Row(column);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->checkState(ReportWidget::GroupColumn), grouped ? Qt::Checked : Qt::Unchecked);
            // A function editor belongs to columns that are not grouped while some other column
            // is. Grouped by "name", the "name" row has none and the other three have one; without
            // groups no row has one.
            EXPECT_EQ(Tree().isPersistentEditorOpen(const_cast<QTreeWidgetItem*>(row), ReportWidget::FunctionColumn),
                !grouped && !c.groups.empty())
                << column;
            if (c.groups.empty()) {
                EXPECT_FALSE(row->data(ReportWidget::FunctionColumn, Qt::EditRole).isValid());
                EXPECT_FALSE(Tree().isPersistentEditorOpen(const_cast<QTreeWidgetItem*>(row), ReportWidget::IntervalColumn));
            }
        }
    }
}

TEST_F(ReportWidgetTest, TickingGroupsStoresThemInTreeOrder)
{
    m_panel->SetReport(m_report);
    // Ticked in the order quantity, name, but stored as name, quantity, because the groups follow
    // the row order of the tree.
    Row("quantity")->setCheckState(ReportWidget::GroupColumn, Qt::Checked);
    EXPECT_EQ(m_report->groupBy(), Columns {"quantity"});
    EXPECT_EQ(LastStep(), "Change report column groups");
    QCoreApplication::processEvents();
    Row("name")->setCheckState(ReportWidget::GroupColumn, Qt::Checked);
    EXPECT_EQ(m_report->groupBy(), (Columns {"name", "quantity"}));
}

TEST_F(ReportWidgetTest, DateGroupsTakeIntervalKeys)
{
    SetGroups({"startTime"});
    m_panel->SetReport(m_report);
    // Each entry pairs the key stored in the report with the label shown to the user.
    const auto& intervals = ReportWidget::GetIntervals();
    ASSERT_EQ(intervals.size(), 8U);
    EXPECT_EQ(intervals.front().second, "Hourly");
    EXPECT_EQ(intervals.back().second, "Decennially");
    const QVariant cell = Row("startTime")->data(ReportWidget::IntervalColumn, Qt::EditRole);
    ASSERT_EQ(cell.userType(), qMetaTypeId<hl::gui::OptionItem>());
    // The value is an index into the options, and -1 means that no interval has been chosen yet.
    EXPECT_EQ(cell.value<hl::gui::OptionItem>().value, -1);
    EXPECT_EQ(cell.value<hl::gui::OptionItem>().options.size(), 8U);

    for (std::size_t index = 0; index < intervals.size(); ++index) {
        // Each round starts from a copy of the first cell and changes the index alone, so the
        // options stay intact. Index 0 stores the key of "Hourly", not its label or its number.
        hl::gui::OptionItem chosen = cell.value<hl::gui::OptionItem>();
        chosen.value = static_cast<int>(index);
        Row("startTime")->setData(ReportWidget::IntervalColumn, Qt::EditRole, QVariant::fromValue(chosen));
        EXPECT_EQ(m_report->groupIntervals().at("startTime"),
            std::vector<hl::domain::Value> {intervals[index].first.toStdString()});
        EXPECT_EQ(LastStep(), "Change report column intervals");
        QCoreApplication::processEvents();
        EXPECT_EQ(Row("startTime")->data(ReportWidget::IntervalColumn, Qt::EditRole).value<hl::gui::OptionItem>().value,
            static_cast<int>(index));
    }
}

TEST_F(ReportWidgetTest, NumberGroupsTakeBoundariesAndARepeat)
{
    using hl::domain::Value;
    struct Case {
        QStringList typed;
        std::vector<Value> stored;
        QStringList shown;
    };
    // Numbers are stored as doubles and "..." as a string after them. Text that is no number is
    // dropped: "0", "ten", "20.5" becomes 0.0 and 20.5. A "..." without a boundary has nothing to
    // repeat and leaves an empty list.
    const Case cases[] = {
        {{"0", "100", "..."}, {0.0, 100.0, std::string("...")}, {"0", "100", "..."}},
        {{"250"}, {250.0}, {"250"}},
        {{"0", "ten", "20.5"}, {0.0, 20.5}, {"0", "20.5"}},
        {{"..."}, {}, {}},
        {{}, {}, {}},
    };
    SetGroups({"quantity"});
    m_panel->SetReport(m_report);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char(',')).toStdString());
        Row("quantity")->setData(ReportWidget::IntervalColumn, Qt::EditRole, c.typed);
        EXPECT_EQ(m_report->groupIntervals().at("quantity"), c.stored);
        QCoreApplication::processEvents();
        // Read after the refill, so this is the stored list turned back into text, without the
        // entries that were dropped.
        EXPECT_EQ(Row("quantity")->data(ReportWidget::IntervalColumn, Qt::EditRole).toStringList(), c.shown);
    }
}

TEST_F(ReportWidgetTest, AnAverageGetsAWeightColumn)
{
    // Grouping by "name" leaves quantity ungrouped, which is what gives it a function cell.
    SetGroups({"name"});
    m_panel->SetReport(m_report);
    QTreeWidgetItem* quantity = Row("quantity");
    EXPECT_FALSE(Tree().isPersistentEditorOpen(const_cast<QTreeWidgetItem*>(quantity), ReportWidget::WeightColumn));
    quantity->setData(ReportWidget::FunctionColumn, Qt::EditRole, static_cast<int>(Report::AVERAGE));
    EXPECT_EQ(m_report->GetAggregate("quantity"), Report::AVERAGE);
    EXPECT_EQ(LastStep(), "Change report column function");

    QCoreApplication::processEvents();
    // The weight editor appears with the refill, so the row is looked up again and the old pointer
    // is not used any further.
    quantity = Row("quantity");
    EXPECT_TRUE(Tree().isPersistentEditorOpen(const_cast<QTreeWidgetItem*>(quantity), ReportWidget::WeightColumn));
    EXPECT_EQ(quantity->data(ReportWidget::WeightColumn, Qt::EditRole).toInt(), 0);
    // Option i is column i: 4 is "completion".
    quantity->setData(ReportWidget::WeightColumn, Qt::EditRole, 4);
    EXPECT_EQ(m_report->GetAggregateWeightColumn("quantity"), "completion");
    EXPECT_EQ(LastStep(), "Change report column weight");
    QCoreApplication::processEvents();
    EXPECT_EQ(Row("quantity")->data(ReportWidget::WeightColumn, Qt::EditRole).toInt(), 4);
    // Option 0 stands for no weight and is stored as an empty column name.
    Row("quantity")->setData(ReportWidget::WeightColumn, Qt::EditRole, 0);
    EXPECT_EQ(m_report->GetAggregateWeightColumn("quantity"), "");

    QCoreApplication::processEvents();
    Row("quantity")->setData(ReportWidget::FunctionColumn, Qt::EditRole, static_cast<int>(Report::NONE));
    EXPECT_EQ(m_report->GetAggregate("quantity"), Report::NONE);
}

TEST_F(ReportWidgetTest, EachOptionAndTheNameIsOneStep)
{
    m_panel->SetReport(m_report);
    struct Case {
        QCheckBox* box;
        const char* step;
        // Reads the option from the report on each call, so the same function serves before and
        // after the click.
        std::function<bool()> stored;
    };
    const Case cases[] = {
        {m_panel->GetHierarchyBox(), "Change report hierarchy option", [this] { return m_report->useHierarchy(); }},
        {m_panel->GetTotalsBox(), "Change report totals option", [this] { return m_report->grandTotals(); }},
        {m_panel->GetSummariesBox(), "Change report summaries option", [this] { return m_report->onlySummaries(); }},
        {m_panel->GetCrosstabBox(), "Change report crosstab option", [this] { return m_report->crosstab(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const int steps = m_document.GetUndoCount();
        const bool before = c.stored();
        // Totals and crosstab are disabled while the report has no groups, and click() does
        // nothing on a disabled box. Enabling it by hand lets the test reach the handler.
        c.box->setEnabled(true);
        c.box->click();
        EXPECT_EQ(c.stored(), !before);
        EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
        EXPECT_EQ(LastStep(), c.step);
        QCoreApplication::processEvents();
    }
    m_panel->GetNameEdit()->setText(QStringLiteral("Hauled volumes"));
    Q_EMIT m_panel->GetNameEdit()->editingFinished();
    EXPECT_EQ(m_report->GetName(), "Hauled volumes");
    EXPECT_EQ(LastStep(), "Change report name");
}

TEST_F(ReportWidgetTest, TheMainWindowInstanceWaitsForItsOwnerToRefresh)
{
    // A second panel beside the fixture's own, built with false. The tick is stored at once, but
    // the totals box stays disabled even after events have run.
    ReportWidget pane(nullptr, false);
    pane.SetReport(m_report);
    pane.GetColumnsTree()->topLevelItem(0)->setCheckState(ReportWidget::GroupColumn, Qt::Checked);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_report->groupBy(), Columns {"name"});
    EXPECT_FALSE(pane.GetTotalsBox()->isEnabled()) << "refreshed although its owner did not ask";
    // Passing the report it already has still refills the panel, which is how the owner asks for a
    // refresh.
    pane.SetReport(m_report);
    EXPECT_TRUE(pane.GetTotalsBox()->isEnabled());
}

} // namespace
