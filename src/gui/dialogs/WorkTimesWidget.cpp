/*
 * Edits the work time of a set of week days through an adapter, which hides whether a work week or
 * an exception lies behind it. The days are kept in the table, and the state buttons read them
 * from there. A state button changes each day through ChangeDays, which then refreshes the table
 * and the buttons. An edit in the table goes the other way: ApplyRows reads all rows and rebuilds
 * the spans of every day from them.
 */
#include "gui/dialogs/WorkTimesWidget.h"

#include "gui/dialogs/ExceptionSpansAdapter.h"
#include "gui/dialogs/WorkWeekSpansAdapter.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/VariantText.h"
#include "gui/panels/KernelTableWidget.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace hl::gui {

namespace {

constexpr int HOUR_SECONDS = 3600;
constexpr int DAY_SECONDS = static_cast<int>(date::SECONDS_PER_DAY);

// The adapter refers to the generator without owning it, so the generator must outlive the widget.
std::unique_ptr<SpansAdapterInterface> MakeSpansAdapter(date::Generator& generator)
{
    if (auto* week = dynamic_cast<date::WorkWeekGenerator*>(&generator)) {
        return std::make_unique<WorkWeekSpansAdapter>(*week);
    }
    if (auto* exception = dynamic_cast<date::ExceptionGenerator*>(&generator)) {
        return std::make_unique<ExceptionSpansAdapter>(*exception);
    }
    throw std::runtime_error("unknonwn generator type");
}

// Seconds since midnight become a time of day: 61200 gives 17:00, while a full day's 86400 wraps
// to 0. A span over the whole day therefore reads 00:00 to 00:00, and ApplyRows turns a finish of
// 0 back into the end of the day.
QVariant ToTimeCell(int seconds)
{
    // The end of the day shows as midnight.
    return QVariant::fromValue(TimeItem {date::TimeDuration::FromSeconds(seconds % DAY_SECONDS)});
}

} // namespace

// The spans the edited days share, one row each, and the entry row.
class WorkTimesWidget::Table : public KernelTableWidget {
public:
    Table(SpansAdapterInterface& adapter, QWidget* parent)
        : KernelTableWidget({WorkTimesWidget::tr("Start"), WorkTimesWidget::tr("Finish")}, parent)
        , m_adapter(adapter)
    {
        m_emptyLastRow = true;
        SetColumnType(0, qMetaTypeId<TimeItem>());
        SetColumnType(1, qMetaTypeId<TimeItem>());
    }

    void SetDays(const std::set<date::WeekDay>& days)
    {
        m_days = days;
        ScheduleUpdate();
    }
    const std::set<date::WeekDay>& GetDays() const { return m_days; }

protected:
    void Update() override
    {
        // Without days, with an unset day or with differing days there is no common set, and no
        // span is shown. Non-working days do share a set, an empty one.
        const std::optional<date::SpanSet> common = GetCommonSpans();
        if (!common) {
            return;
        }
        int row = 0;
        for (const auto& span : *common) {
            SetData(row, 0, ToTimeCell(span.lower()));
            SetData(row, 1, ToTimeCell(span.upper()));
            SetEditable(row, 0, true);
            SetEditable(row, 1, true);
            ++row;
        }
    }

    // Only an edit in the last row, the entry row, makes that row count. With two spans above it,
    // editing row 2 writes three rows and editing row 0 writes two.
    void SetCellData(int row, int /*column*/) override { ApplyRows(row == GetRowCount() - 1); }

    void DeleteRows() override
    {
        const QModelIndexList selected = GetSelectedIndexes();
        // A set, because both cells of a row may be selected and the row must be removed once.
        std::set<int> rows;
        for (const QModelIndex& index : selected) {
            rows.insert(index.row());
        }
        if (rows.empty()) {
            return;
        }
        // Has to be asked before rows go, since the row count changes. Once the entry row is
        // removed, the last row left is a real span and must be written. With spans in rows 0 and
        // 1 and the entry row 2, deleting 1 and 2 leaves one row, which is kept.
        const bool entryRowGone = rows.count(GetRowCount() - 1) != 0;
        // From the bottom up, so that removing a row does not shift the ones still to be removed.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            RemoveRows(*row, 1);
        }
        ApplyRows(entryRowGone);
    }

private:
    // The first day's set when every day has one and all are equal.
    std::optional<date::SpanSet> GetCommonSpans() const
    {
        std::optional<date::SpanSet> common;
        for (const date::WeekDay day : m_days) {
            const date::OptionalSpanSet& spans = m_adapter.GetSpans(day);
            if (!spans || (common && *common != *spans)) {
                return std::nullopt;
            }
            if (!common) {
                common = *spans;
            }
        }
        return common;
    }

    // Seconds since midnight, or nothing for a cell without a valid time, for which ApplyRows then
    // puts in a default.
    std::optional<int> GetSeconds(int row, int column) const
    {
        const QVariant value = GetData(row, column);
        if (!value.canConvert<TimeItem>()) {
            return std::nullopt;
        }
        const date::TimeDuration time = value.value<TimeItem>().time;
        if (!time.IsValid()) {
            return std::nullopt;
        }
        return static_cast<int>(time.GetTotalSeconds());
    }

    // Writes the rows into every edited day, in place of what it had; the
    // last row only when it holds content.
    void ApplyRows(bool lastRowContent)
    {
        const int rowCount = lastRowContent ? GetRowCount() : GetRowCount() - 1;
        // A span that ends before it starts is refused before any day changes.
        for (int row = 0; row < rowCount; ++row) {
            const std::optional<int> start = GetSeconds(row, 0);
            const std::optional<int> finish = GetSeconds(row, 1);
            // A finish of 0 means the end of the day and passes: 22:00 to 00:00 is accepted, 17:00
            // to 09:00 and 09:00 to 09:00 are refused. A row with an empty cell is not compared.
            if (start && finish && *finish != 0 && *finish <= *start) {
                const auto text = [this, row](int column) { return ToString(GetData(row, column)); };
                throw Exception(tr("The work time %1 to %2 ends before it starts").arg(text(0), text(1)));
            }
        }
        for (const date::WeekDay day : m_days) {
            m_adapter.RemoveWorkTime(day);
            for (int row = 0; row < rowCount; ++row) {
                // Asked again for each row, because the rows before it have just added their spans
                // to this day.
                const date::OptionalSpanSet& spans = m_adapter.GetSpans(day);
                const int previousEnd = spans && !spans->empty() ? spans->rbegin()->upper() : 0;
                // An empty start continues at the end of the day's last span so far, or at
                // midnight, and an empty finish means one hour. After 08:00 to 12:00, a row with
                // only the finish 17:00 becomes 12:00 to 17:00, and one with only the start 13:00
                // becomes 13:00 to 14:00.
                const int start = GetSeconds(row, 0).value_or(previousEnd);
                const int finish = GetSeconds(row, 1).value_or(start + HOUR_SECONDS);
                m_adapter.AddSpan(day, start, finish == 0 ? DAY_SECONDS : finish);
            }
        }
    }

    SpansAdapterInterface& m_adapter;
    std::set<date::WeekDay> m_days;
};

// The table takes a reference to the adapter, so m_adapter must stay declared before m_table.
WorkTimesWidget::WorkTimesWidget(date::Generator& generator, QWidget* parent)
    : QWidget(parent)
    , m_adapter(MakeSpansAdapter(generator))
    , m_unset(new QRadioButton(tr("Unset"), this))
    , m_nonWorking(new QRadioButton(tr("Non-working time"), this))
    , m_working(new QRadioButton(tr("Working time"), this))
    , m_table(new Table(*m_adapter, this))
{
    auto* buttons = new QVBoxLayout;
    for (QRadioButton* button : {m_unset, m_nonWorking, m_working}) {
        // None needs to be set: days of different states set none.
        button->setAutoExclusive(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_table);

    // Connected to clicked, not toggled, so that UpdateStateButtons can check buttons without
    // writing to the generator. As the buttons are not exclusive, clicking a checked one unchecks
    // it; the UpdateStateButtons call after each change checks it again.
    connect(m_unset, &QRadioButton::clicked, this, &WorkTimesWidget::SetStateUnset);
    connect(m_nonWorking, &QRadioButton::clicked, this, &WorkTimesWidget::SetStateNonWorking);
    connect(m_working, &QRadioButton::clicked, this, &WorkTimesWidget::SetStateWorking);
}

// Defined here, where the adapter interface is complete, as the unique_ptr needs that to delete
// it.
WorkTimesWidget::~WorkTimesWidget() = default;

KernelTableWidget* WorkTimesWidget::GetTable() const
{
    return m_table;
}

void WorkTimesWidget::SetDays(const std::set<date::WeekDay>& days)
{
    // The table gets the days first, because UpdateStateButtons reads them from it.
    m_table->SetDays(days);
    UpdateStateButtons();
}

// Runs the change for every edited day, then brings table and buttons up to date. Without days
// nothing is changed, but the clicked button is still unchecked again.
template <class Change>
void WorkTimesWidget::ChangeDays(Change change)
{
    for (const date::WeekDay day : m_table->GetDays()) {
        change(day);
    }
    m_table->ScheduleUpdate();
    UpdateStateButtons();
}

void WorkTimesWidget::SetStateUnset()
{
    ChangeDays([this](date::WeekDay day) { m_adapter->RemoveWorkTime(day); });
}

void WorkTimesWidget::SetStateNonWorking()
{
    ChangeDays([this](date::WeekDay day) { m_adapter->ClearWorkTimeSpans(day); });
}

void WorkTimesWidget::SetStateWorking()
{
    ChangeDays([this](date::WeekDay day) { m_adapter->SetFullDay(day); });
}

void WorkTimesWidget::UpdateStateButtons()
{
    enum State { Unset, NonWorking, Working };
    std::optional<State> common;
    // Needed beside common, which holds only the last day's state: working, non-working,
    // non-working would otherwise end as non-working.
    bool mixed = false;
    for (const date::WeekDay day : m_table->GetDays()) {
        const State state = m_adapter->IsUnset(day) ? Unset : m_adapter->IsNonWorking(day) ? NonWorking : Working;
        if (common && *common != state) {
            mixed = true;
        }
        common = state;
    }
    if (mixed) {
        common.reset();
    }
    // An empty optional equals no state, so mixed days or no days leave all buttons unchecked and
    // the table disabled.
    m_unset->setChecked(common == Unset);
    m_nonWorking->setChecked(common == NonWorking);
    m_working->setChecked(common == Working);
    m_table->setEnabled(common == Working);
}

} // namespace hl::gui
