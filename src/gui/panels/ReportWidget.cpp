/*
 * Edits one report: its name, subject class, columns and options. Update copies the report into
 * the controls, with m_updating set so that the signals this raises are not taken for user edits.
 * In the other direction the control signals lead to the Store methods and small lambdas, which
 * collect the new value and hand a change function to Edit; that runs it in a transaction. Columns
 * are identified throughout by the property name kept in the user role of the Name column, not by
 * the displayed text.
 */
#include "gui/panels/ReportWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/VariantText.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ItemViewStateManager.h"
#include "gui/widgets/OrderWidgetBase.h"
#include "gui/widgets/PropertySelectionWidget.h"

#include "domain/ActualHaul.h"
#include "domain/Haul.h"
#include "domain/Task.h"
#include "presentation/Report.h"
#include "serialization/PropertyInfo.h"
#include "utils/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

using Columns = presentation::Report::Columns;

// Keeps a tree's current item and selection by the user-role data of
// column 0 across a refill.
class TreeSelectionKeeper {
public:
    // Must be constructed before the refill, since it copies the keys of the items that the refill
    // deletes; item pointers would dangle afterwards.
    explicit TreeSelectionKeeper(const QTreeWidget& tree)
    {
        if (const QTreeWidgetItem* current = tree.currentItem()) {
            m_current = current->data(0, Qt::UserRole);
        }
        for (const QTreeWidgetItem* item : tree.selectedItems()) {
            m_selected.append(item->data(0, Qt::UserRole));
        }
    }

    // Looks the stored keys up among the new items at any depth. A key that no longer occurs is
    // dropped silently.
    void Restore(QTreeWidget& tree) const
    {
        tree.clearSelection();
        std::vector<QTreeWidgetItem*> items;
        for (int index = 0; index < tree.topLevelItemCount(); ++index) {
            Collect(*tree.topLevelItem(index), items);
        }
        for (QTreeWidgetItem* item : items) {
            const QVariant data = item->data(0, Qt::UserRole);
            if (m_current.isValid() && data == m_current) {
                // NoUpdate moves the current item without touching the selection, which is rebuilt
                // separately below.
                tree.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            }
            // Items without user data have an invalid key; without the check they would all match
            // as soon as one of them had been selected.
            if (data.isValid() && m_selected.contains(data)) {
                item->setSelected(true);
            }
        }
    }

private:
    static void Collect(QTreeWidgetItem& item, std::vector<QTreeWidgetItem*>& items)
    {
        items.push_back(&item);
        for (int index = 0; index < item.childCount(); ++index) {
            Collect(*item.child(index), items);
        }
    }

    QVariant m_current;
    QVariantList m_selected;
};

// Types whose group intervals are entered as a list of values. FillColumnCells tests for
// WorkDateItem before it asks here, so work dates get the named periods instead.
bool IsNumericVariantType(int type)
{
    return type == qMetaTypeId<NumberItem>() || type == QMetaType::Double || type == QMetaType::Int
        || type == qMetaTypeId<WorkDateItem>() || type == qMetaTypeId<date::Date>()
        || type == qMetaTypeId<TimeItem>() || type == qMetaTypeId<WorkTimeDurationItem>()
        || type == qMetaTypeId<date::TimeDuration>() || type == qMetaTypeId<boost::posix_time::ptime>()
        || type == qMetaTypeId<boost::posix_time::time_duration>();
}

QString ToIntervalText(const domain::Value& value)
{
    // Numbers are written in the gui's locale because StoreIntervals parses them with the same
    // locale; other values, such as the "..." marker, go through the general text conversion.
    if (const double* number = std::get_if<double>(&value)) {
        return ToString(*number, QLocale(), SHORTEST_DECIMALS);
    }
    return ToString(ToQVariant(value), QLocale());
}

std::string ToStd(const QVariant& value)
{
    return value.toString().toStdString();
}

} // namespace

// The first part of each pair is the key stored in the report, the second the text shown. The
// position serves as the option number in the interval cells, so FillColumnCells and
// StoreIntervals must both use this one list. It is built on the first call, and its texts keep
// the language of that moment.
const std::vector<std::pair<QString, QString>>& ReportWidget::GetIntervals()
{
    static const std::vector<std::pair<QString, QString>> intervals {
        {QStringLiteral("HOUR"), tr("Hourly")},
        {QStringLiteral("DAY"), tr("Daily")},
        {QStringLiteral("WEEK"), tr("Weekly")},
        {QStringLiteral("MONTH"), tr("Monthly")},
        {QStringLiteral("QUARTER"), tr("Quarterly")},
        {QStringLiteral("HALFYEAR"), tr("Half-yearly")},
        {QStringLiteral("YEAR"), tr("Yearly")},
        {QStringLiteral("DECADE"), tr("Decennially")},
    };
    return intervals;
}

// Builds the controls first and connects them afterwards, so filling the subject box doesn't set
// off an edit. The closing Update brings the controls in line with the report, or disables them if
// there is none.
ReportWidget::ReportWidget(QWidget* parent, bool refreshAfterEdit)
    : KernelWidgetBase(parent)
    , m_refreshAfterEdit(refreshAfterEdit)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* form = new QFormLayout;
    m_nameEdit = new QLineEdit(this);
    m_subjectBox = new QComboBox(this);
    form->addRow(tr("Name:"), m_nameEdit);
    form->addRow(tr("Subject:"), m_subjectBox);
    layout->addLayout(form);

    m_chooser = new PropertySelectionWidget(ListBuilderWidget::AvailableTree | ListBuilderWidget::ResetButton
            | ListBuilderWidget::VerticalLayout,
        this);
    layout->addWidget(m_chooser, 1);
    layout->addWidget(new QLabel(tr("Selected:"), this));

    m_columns = new TreeOrderWidget(this);
    QTreeWidget* tree = GetColumnsTree();
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setColumnCount(5);
    tree->setHeaderLabels({tr("Name"), tr("Group"), tr("Interval"), tr("Function"), tr("Weight")});
    const int widths[] = {150, 50, 50, 100, 50};
    // The column constants double as indices into the widths, so both must keep the same order and
    // count.
    for (int column = NameColumn; column <= WeightColumn; ++column) {
        tree->setColumnWidth(column, widths[column]);
    }
    layout->addWidget(m_columns);

    auto* options = new QGroupBox(tr("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    m_hierarchyBox = new QCheckBox(tr("Show hierarchy"), options);
    m_totalsBox = new QCheckBox(tr("Show grand totals"), options);
    m_summariesBox = new QCheckBox(tr("Show only summary rows"), options);
    m_crosstabBox = new QCheckBox(tr("Format as cross tabulation report"), options);
    for (QCheckBox* box : {m_hierarchyBox, m_totalsBox, m_summariesBox, m_crosstabBox}) {
        optionsLayout->addWidget(box);
    }
    layout->addWidget(options);
    layout->addStretch();

    // The subject classes, by display name.
    std::vector<std::pair<QString, boost::uuids::uuid>> subjects;
    // Sorted by translated name, so the order depends on the language; the handler therefore reads
    // the class id from the item data and not from the position.
    for (const boost::uuids::uuid& classId :
         {domain::ActualHaul::ClassId(), domain::Haul::ClassId(), domain::Task::ClassId()}) {
        subjects.emplace_back(ClassIdTranslator::GetTable().GetName(classId, true), classId);
    }
    const Collator collator;
    std::sort(subjects.begin(), subjects.end(),
        [&collator](const auto& a, const auto& b) { return collator.Compare(a.first, b.first) < 0; });
    for (const auto& [name, classId] : subjects) {
        m_subjectBox->addItem(ClassIdTranslator::GetTable().GetIcon(classId, true), name, ToQUuid(classId));
    }

    // Interval and weight choices depend on the report and are supplied during the fill; the
    // functions are the same for each column and are set once here.
    m_intervalDelegate = new ItemDelegate(this);
    m_functionDelegate = new ItemDelegate(this);
    m_functionDelegate->SetType(qMetaTypeId<OptionItem>());
    m_functionDelegate->SetOptions(PropertyManager::GetInstance().GetOptionTexts<presentation::Report::Function>());
    m_weightDelegate = new ItemDelegate(this);
    m_weightDelegate->SetType(qMetaTypeId<OptionItem>());
    for (ItemDelegate* delegate : {m_intervalDelegate, m_functionDelegate, m_weightDelegate}) {
        delegate->m_selectAll = false;
    }
    tree->setItemDelegateForColumn(IntervalColumn, m_intervalDelegate);
    tree->setItemDelegateForColumn(FunctionColumn, m_functionDelegate);
    tree->setItemDelegateForColumn(WeightColumn, m_weightDelegate);

    // The two names keep the states of the two trees apart.
    m_chooserState = new ItemViewStateManager(m_chooser->GetAvailableTree(), QStringLiteral("ReportWidgetProperties"), this);
    m_columnsState = new ItemViewStateManager(tree, QStringLiteral("ReportWidgetColumns"), this);

    // Reacts when editing ends, so a name typed in one go gives one undo step and not one per
    // letter.
    connect(m_nameEdit, &QLineEdit::editingFinished, this, [this] {
        const std::string name = m_nameEdit->text().toStdString();
        Edit(tr("Change report name"), [&name](presentation::Report& report) { report.SetName(name); });
    });
    connect(m_subjectBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        // The index is -1 when Update clears the box for want of a report.
        if (index < 0) {
            return;
        }
        const boost::uuids::uuid classId = ToUuid(m_subjectBox->itemData(index).toUuid());
        Edit(tr("Change report subject area"),
            [&classId](presentation::Report& report) { report.SetProperty("classId", classId); });
    });
    connect(m_chooser, &ListBuilderWidget::ItemAdded, this, &ReportWidget::AddColumns);
    connect(m_chooser, &ListBuilderWidget::ItemRemoved, this, &ReportWidget::RemoveSelectedColumns);
    // The lambda drops the signal's item and column: a double click removes the selected columns,
    // the same as the chooser's remove signal.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { RemoveSelectedColumns(); });
    connect(m_chooser, &ListBuilderWidget::ItemsReset, this, [this] {
        Edit(tr("Reset report columns"), [](presentation::Report& report) { report.ClearColumns(); });
    });
    connect(m_columns, &OrderWidgetBase::OrderChanged, this, &ReportWidget::StoreColumnOrder);
    connect(tree, &QTreeWidget::itemChanged, this, &ReportWidget::ItemChanged);
    const std::pair<QCheckBox*, std::pair<const char*, QString>> flags[] = {
        {m_hierarchyBox, {"useHierarchy", tr("Change report hierarchy option")}},
        {m_totalsBox, {"grandTotals", tr("Change report totals option")}},
        {m_summariesBox, {"onlySummaries", tr("Change report summaries option")}},
        {m_crosstabBox, {"crosstab", tr("Change report crosstab option")}},
    };
    for (const auto& [box, flag] : flags) {
        // The flag is copied into the lambda because the array ends with the constructor. The
        // property name inside it is a string literal and stays valid.
        connect(box, &QCheckBox::toggled, this, [this, flag = flag](bool checked) {
            Edit(flag.second, [&flag, checked](presentation::Report& report) { report.SetProperty(flag.first, checked); });
        });
    }

    Update();
}

QTreeWidget* ReportWidget::GetColumnsTree() const
{
    return m_columns->GetTreeWidget();
}

// Null is allowed and empties and disables the widget.
void ReportWidget::SetReport(presentation::Report* report)
{
    m_report = report;
    Update();
}

// The one way by which the user's changes reach the report. It does nothing during Update or
// without a report, so callers need no check of their own unless they read the report first. The
// change runs before Edit returns, which is why callers may capture local variables by reference.
void ReportWidget::Edit(const QString& description, const std::function<void(presentation::Report&)>& change)
{
    if (m_updating || !m_report) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    change(*m_report);
    transaction->Commit(description);
    if (m_refreshAfterEdit) {
        // A zero timer fires once control is back in the event loop, so the tree is not refilled
        // while one of its own signals is still being handled.
        m_updateTimer->start(0);
    }
}

void ReportWidget::AddColumns(const QStringList& names)
{
    Edit(tr("Change report columns"), [&names](presentation::Report& report) {
        // Works on a copy and stores the whole list through SetProperty; new names go to the end
        // in the given order.
        Columns columns = report.columns();
        for (const QString& name : names) {
            columns.push_back(name.toStdString());
        }
        report.SetProperty("columns", columns);
    });
}

void ReportWidget::RemoveSelectedColumns()
{
    // The names are gathered before the edit starts, so the change itself depends on the report's
    // list and not on the tree.
    std::vector<std::string> removed;
    for (const QTreeWidgetItem* item : GetColumnsTree()->selectedItems()) {
        removed.push_back(ToStd(item->data(NameColumn, Qt::UserRole)));
    }
    Edit(tr("Change report columns"), [&removed](presentation::Report& report) {
        Columns columns = report.columns();
        std::erase_if(columns, [&removed](const std::string& column) {
            return std::find(removed.begin(), removed.end(), column) != removed.end();
        });
        report.SetProperty("columns", columns);
    });
}

// Rebuilds the complete list from the items as they now stand, which replaces the stored order in
// one step.
void ReportWidget::StoreColumnOrder()
{
    Columns columns;
    for (const ListWidgetAdapterItem& item : m_columns->GetItems()) {
        columns.push_back(ToStd(item.data));
    }
    Edit(tr("Change report column order"),
        [&columns](presentation::Report& report) { report.SetProperty("columns", columns); });
}

// Reads the check boxes from top to bottom, so the grouping order follows the column order and not
// the order of clicking: with A, B and C, checking C and then A stores A, C.
void ReportWidget::StoreGroups()
{
    Columns groups;
    const QTreeWidget* tree = GetColumnsTree();
    for (int index = 0; index < tree->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = tree->topLevelItem(index);
        if (item->checkState(GroupColumn) == Qt::Checked) {
            groups.push_back(ToStd(item->data(NameColumn, Qt::UserRole)));
        }
    }
    Edit(tr("Change report column groups"),
        [&groups](presentation::Report& report) { report.SetProperty("groupBy", groups); });
}

// The cell's type tells what was edited: an option item stands for a named period, a list or a
// plain text for numeric limits. Anything else, or an option out of range such as -1, leaves the
// list empty, and the empty list is stored as well.
void ReportWidget::StoreIntervals(const QString& column, const QVariant& cell)
{
    std::vector<domain::Value> intervals;
    if (cell.userType() == qMetaTypeId<OptionItem>()) {
        const int index = cell.value<OptionItem>().value;
        if (index >= 0 && index < static_cast<int>(GetIntervals().size())) {
            intervals.emplace_back(GetIntervals()[static_cast<std::size_t>(index)].first.toStdString());
        }
    } else if (cell.userType() == QMetaType::QStringList || cell.userType() == QMetaType::QString) {
        const QStringList texts
            = cell.userType() == QMetaType::QStringList ? cell.toStringList() : SplitList(cell.toString());
        // Entries that aren't numbers are dropped: "10", "x", "20" gives 10 and 20.
        for (const QString& text : texts) {
            bool ok = false;
            const double number = ToDouble(text, QLocale(), &ok);
            if (ok) {
                intervals.emplace_back(number);
            }
        }
        // The marker is kept as text in last place and needs an entry before it: "0", "10", "..."
        // is stored as 0, 10 and "...", while "..." alone stores nothing.
        if (texts.size() >= 2 && texts.last() == QStringLiteral("...")) {
            intervals.emplace_back(std::string("..."));
        }
    }
    const std::string name = column.toStdString();
    Edit(tr("Change report column intervals"),
        [&](presentation::Report& report) { report.SetGroupIntervals(name, intervals); });
}

void ReportWidget::ItemChanged(QTreeWidgetItem* item, int column)
{
    // Edit has the same guard, but the weight case below reads the report's columns before it gets
    // there.
    if (m_updating || !m_report || !item) {
        return;
    }
    const QString name = item->data(NameColumn, Qt::UserRole).toString();
    switch (column) {
    case GroupColumn:
        // Passes over the item: the groups are one ordered list, so all the check boxes are read
        // again.
        StoreGroups();
        break;
    case IntervalColumn:
        StoreIntervals(name, item->data(IntervalColumn, Qt::EditRole));
        break;
    case FunctionColumn: {
        const auto function = static_cast<presentation::Report::Function>(item->data(FunctionColumn, Qt::EditRole).toInt());
        Edit(tr("Change report column function"),
            [&](presentation::Report& report) { report.SetAggregate(name.toStdString(), function); });
        break;
    }
    case WeightColumn: {
        const int index = item->data(WeightColumn, Qt::EditRole).toInt();
        const Columns& columns = m_report->columns();
        // Option 0 means no weight and option n the column at n - 1, matching the list FillColumns
        // builds. With columns A, B and C, index 3 gives C; 0 or an index past the end gives an
        // empty name.
        const std::string weight = index > 0 && index <= static_cast<int>(columns.size())
            ? columns[static_cast<std::size_t>(index - 1)]
            : std::string();
        Edit(tr("Change report column weight"),
            [&](presentation::Report& report) { report.SetAggregateWeightColumn(name.toStdString(), weight); });
        break;
    }
    // The name cells are not meant to be edited, so a change there points to a programming error.
    default:
        HL_ASSERT(false);
    }
}

// Copies the whole report into the controls. The old value of m_updating is put back at each exit
// instead of false, so that a nested call doesn't lift the guard of the outer one.
void ReportWidget::Update()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    QTreeWidget* tree = GetColumnsTree();
    if (!m_report) {
        setEnabled(false);
        m_nameEdit->clear();
        m_subjectBox->setCurrentIndex(-1);
        m_chooser->Clear();
        m_columns->Clear();
        for (QCheckBox* box : {m_hierarchyBox, m_totalsBox, m_summariesBox, m_crosstabBox}) {
            box->setChecked(false);
        }
        m_updating = wasUpdating;
        return;
    }
    setEnabled(true);
    m_nameEdit->setText(QString::fromStdString(m_report->GetName()));
    if (const int subject = m_subjectBox->findData(ToQUuid(m_report->classId())); subject >= 0) {
        m_subjectBox->setCurrentIndex(subject);
    }

    QTreeWidget* available = m_chooser->GetAvailableTree();
    // Selection and view state are taken before the refill deletes the items and given back after
    // it, in that order; otherwise each edit that triggers a refill would lose the user's place.
    const TreeSelectionKeeper chooserSelection(*available);
    m_chooserState->Save();
    m_chooser->SetObjectClass(m_report->classId());
    // Opens the first top-level entry by default, ahead of restoring the saved state so that this
    // comes last.
    if (QTreeWidgetItem* first = available->topLevelItem(0)) {
        first->setExpanded(true);
    }
    m_chooserState->Restore();
    chooserSelection.Restore(*available);

    const TreeSelectionKeeper columnsSelection(*tree);
    m_columnsState->Save();
    // FillColumns just appends, so the old rows have to go first.
    m_columns->Clear();
    FillColumns();
    m_columnsState->Restore();
    columnsSelection.Restore(*tree);

    const bool grouped = !m_report->groupBy().empty();
    m_hierarchyBox->setChecked(m_report->useHierarchy());
    m_totalsBox->setChecked(m_report->grandTotals());
    m_summariesBox->setChecked(m_report->onlySummaries());
    m_crosstabBox->setChecked(m_report->crosstab());
    // Hierarchy is offered for ungrouped task reports, grand totals once there is a group, and the
    // cross tabulation with exactly two groups. Disabling a box leaves its check mark and the
    // report's stored value as they are.
    m_hierarchyBox->setEnabled(m_report->classId() == domain::Task::ClassId() && !grouped);
    m_totalsBox->setEnabled(grouped);
    m_crosstabBox->setEnabled(m_report->groupBy().size() == 2);
    m_summariesBox->setEnabled(true);
    m_updating = wasUpdating;
}

void ReportWidget::FillColumns()
{
    // The empty choice comes first, which shifts the columns by one: option 1 is the first column.
    // ItemChanged and FillColumnCells count the same way.
    QStringList weights {tr("(None)")};
    for (const std::string& column : m_report->columns()) {
        weights.append(GetPropertyDisplayName(QString::fromStdString(column)));
    }
    m_weightDelegate->SetOptions(weights);

    QTreeWidget* tree = GetColumnsTree();
    for (const std::string& column : m_report->columns()) {
        const QString name = QString::fromStdString(column);
        auto* item = new QTreeWidgetItem(tree);
        // This name is the key that the edit handlers and the selection keeper read; the text is
        // for display.
        item->setData(NameColumn, Qt::UserRole, name);
        item->setText(NameColumn, GetPropertyDisplayName(name));
        // Nothing can be dropped onto a column, so dragging reorders the list and never nests one
        // column under another.
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        const Columns& groups = m_report->groupBy();
        const bool grouped = std::find(groups.begin(), groups.end(), column) != groups.end();
        item->setCheckState(GroupColumn, grouped ? Qt::Checked : Qt::Unchecked);
        FillColumnCells(*item, column);
    }
}

// What a row offers depends on the grouping: a group column gets an interval, any other column a
// function if the report has groups, and without groups these cells stay blank. Values are set
// before the persistent editor is opened, so it starts with them.
void ReportWidget::FillColumnCells(QTreeWidgetItem& item, const std::string& name)
{
    QTreeWidget* tree = GetColumnsTree();
    const Columns& groups = m_report->groupBy();
    if (std::find(groups.begin(), groups.end(), name) != groups.end()) {
        const std::optional<serialization::PropertyInfo> info
            = serialization::GetPropertyInfo(m_report->classId(), name, &m_report->GetStateManager());
        // A property that is not found gets type 0, which matches neither branch below, and its
        // interval cell stays without a value.
        const int type = info ? GetVariantType(*info) : 0;
        const auto found = m_report->groupIntervals().find(name);
        const std::vector<domain::Value> intervals
            = found != m_report->groupIntervals().end() ? found->second : std::vector<domain::Value> {};
        if (type == qMetaTypeId<WorkDateItem>()) {
            OptionItem option;
            // Stays -1 if no period is stored or the stored key is unknown, so none is chosen.
            // With "WEEK" stored, the third entry matches and the value becomes 2.
            option.value = -1;
            for (std::size_t index = 0; index < GetIntervals().size(); ++index) {
                option.options[static_cast<int>(index)] = GetIntervals()[index].second;
                // A period is the first stored value and must be text; if a number is stored
                // there, get_if gives null and no option matches.
                const std::string* key = intervals.empty() ? nullptr : std::get_if<std::string>(&intervals.front());
                if (key && GetIntervals()[index].first.toStdString() == *key) {
                    option.value = static_cast<int>(index);
                }
            }
            item.setData(IntervalColumn, Qt::EditRole, QVariant::fromValue(option));
        } else if (type != 0 && IsNumericVariantType(type)) {
            QStringList texts;
            for (const domain::Value& value : intervals) {
                texts.append(ToIntervalText(value));
            }
            item.setData(IntervalColumn, Qt::EditRole, texts);
        }
        tree->openPersistentEditor(&item, IntervalColumn);
    } else if (!groups.empty()) {
        const presentation::Report::Function function = m_report->GetAggregate(name);
        item.setData(FunctionColumn, Qt::EditRole, static_cast<int>(function));
        tree->openPersistentEditor(&item, FunctionColumn);
        // A weight has a meaning for averages alone, so other functions get no editor in that
        // column.
        if (function == presentation::Report::AVERAGE) {
            const std::string weight = m_report->GetAggregateWeightColumn(name);
            const Columns& columns = m_report->columns();
            const auto position = std::find(columns.begin(), columns.end(), weight);
            // Without a weight, or with one whose column is no longer in the report, the choice is
            // 0. With columns A, B and C, the weight C is at position 2 and gives 3.
            const int index = weight.empty() || position == columns.end()
                ? 0
                : 1 + static_cast<int>(position - columns.begin());
            item.setData(WeightColumn, Qt::EditRole, index);
            tree->openPersistentEditor(&item, WeightColumn);
        }
    }
}

} // namespace hl::gui
