/*
 * Shows a calendar's generators, a preview and four hour figures, and writes the user's changes
 * back to the calendar. Adding and editing run a dialog on a generator of their own first and open
 * a transaction only once it is accepted, so a cancelled dialog leaves the calendar untouched.
 * Moving and calculating open their transaction at once, while removal is left to the table. The
 * methods that change the calendar finish with Update, which reads the state back from it. The
 * calendar is shared with the table and the preview and must outlive this widget.
 */
#include "gui/dialogs/CalendarGeneratorsWidget.h"

#include "gui/dialogs/ExceptionGeneratorDialog.h"
#include "gui/dialogs/GeneratorsTableWidget.h"
#include "gui/dialogs/WorkWeekGeneratorDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/Transaction.h"
#include "gui/widgets/CalendarWidget.h"
#include "gui/widgets/NumberEdit.h"

#include "date/ExceptionGenerator.h"
#include "date/Interval.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Project.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

// The values index both m_hours and the labels in the constructor, so all three must keep the same
// order. YearHours has to stay last, as it ends the loop that makes the fields.
enum HoursField { DayHours, WeekHours, MonthHours, YearHours };

} // namespace

CalendarGeneratorsWidget::CalendarGeneratorsWidget(domain::Calendar* calendar, QWidget* parent)
    : QWidget(parent)
    , m_calendar(calendar)
    , m_table(new GeneratorsTableWidget(calendar, this))
    , m_preview(new CalendarWidget(calendar, true, this))
{
    m_preview->setSelectionMode(QCalendarWidget::NoSelection);
    auto* previewGroup = new QGroupBox(tr("Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(m_preview);

    auto* add = new QPushButton(tr("Add"), this);
    auto* addMenu = new QMenu(add);
    connect(addMenu->addAction(tr("Work week")), &QAction::triggered, this, &CalendarGeneratorsWidget::AddWorkWeek);
    connect(addMenu->addAction(tr("Exception")), &QAction::triggered, this, &CalendarGeneratorsWidget::AddException);
    add->setMenu(addMenu);
    auto* remove = new QPushButton(tr("Remove"), this);
    auto* edit = new QPushButton(tr("Edit"), this);
    auto* moveUp = new QPushButton(tr("Move up"), this);
    auto* moveDown = new QPushButton(tr("Move down"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, remove, edit, moveUp, moveDown}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* workGroup = new QGroupBox(tr("Work times"), this);
    auto* workLayout = new QHBoxLayout(workGroup);
    workLayout->addWidget(m_table);
    workLayout->addLayout(buttons);

    auto* periodsGroup = new QGroupBox(tr("Time periods"), this);
    auto* form = new QFormLayout;
    // The macro only marks the texts for translation; tr does the lookup when the row is added.
    const char* const labels[] = {QT_TR_NOOP("Hours per work day:"), QT_TR_NOOP("Hours per work week:"),
        QT_TR_NOOP("Hours per work month:"), QT_TR_NOOP("Hours per work year:")};
    for (int period = DayHours; period <= YearHours; ++period) {
        m_hours[period] = new NumberEdit(periodsGroup);
        // Shows as few digits as are needed to read the same number back, so leaving a field
        // untouched does not round its value.
        m_hours[period]->SetDecimals(QLocale::FloatingPointShortest);
        form->addRow(tr(labels[period]), m_hours[period]);
        // The period is captured by value because the loop variable is gone by the time the signal
        // arrives.
        connect(m_hours[period], &NumberEdit::editingFinished, this, [this, period] { ApplyHours(period); });
    }
    auto* calculate = new QPushButton(tr("Calculate"), periodsGroup);
    auto* calculateColumn = new QVBoxLayout;
    calculateColumn->addWidget(calculate);
    calculateColumn->addStretch();
    auto* periodsLayout = new QHBoxLayout(periodsGroup);
    periodsLayout->addLayout(form, 1);
    periodsLayout->addLayout(calculateColumn);

    auto* right = new QVBoxLayout;
    right->addWidget(workGroup, 1);
    right->addWidget(periodsGroup, 0);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(previewGroup, 0);
    layout->addLayout(right, 1);

    connect(remove, &QPushButton::clicked, this, &CalendarGeneratorsWidget::Remove);
    connect(edit, &QPushButton::clicked, this, &CalendarGeneratorsWidget::EditGenerator);
    connect(m_table, &TableWidget::ItemDoubleClicked, this, &CalendarGeneratorsWidget::EditGenerator);
    connect(moveUp, &QPushButton::clicked, this, &CalendarGeneratorsWidget::MoveUp);
    connect(moveDown, &QPushButton::clicked, this, &CalendarGeneratorsWidget::MoveDown);
    connect(calculate, &QPushButton::clicked, this, &CalendarGeneratorsWidget::Calculate);
    // Comes last because it writes to all four hour fields, which must exist by then.
    Update();
}

// Overwrites the text of all four fields, including text that was typed but refused.
void CalendarGeneratorsWidget::Update()
{
    m_table->ScheduleUpdate();
    m_hours[DayHours]->SetValue(m_calendar->hoursPerWorkDay());
    m_hours[WeekHours]->SetValue(m_calendar->hoursPerWorkWeek());
    m_hours[MonthHours]->SetValue(m_calendar->hoursPerWorkMonth());
    m_hours[YearHours]->SetValue(m_calendar->hoursPerWorkYear());
}

template <class Dialog>
void CalendarGeneratorsWidget::AddGenerator(
    std::unique_ptr<date::Generator> generator, const QString& name, const QString& description)
{
    // The name, begin and end are set before the dialog is made, so it opens with them as its
    // starting values.
    generator->SetName(name.toStdString());
    date::Date begin = m_preview->GetRangeBegin();
    date::Date end = m_preview->GetRangeEnd();
    if (begin.IsValid() && end.IsValid()) {
        // The last marked day is included in the preview's range, while a generator's end is the
        // first day after it: marking the 3rd to the 5th gives an end on the 6th.
        end.AddDays(1);
    } else {
        const domain::Project* project = GetProject();
        // With no marked days the current week is used. On a Wednesday, with Monday as the first
        // day of the week, this gives last Monday and the Monday to come. Without a project, weeks
        // start on Sunday.
        begin = date::RoundDown(date::Date::Now(), date::Interval::Week, project ? project->firstDayOfWeek() : date::SUN);
        end = begin;
        end.AddDays(7);
    }
    generator->SetBegin(begin);
    generator->SetEnd(end);
    // The dialog owns the generator from here on, so leaving after a cancel frees it along with
    // the dialog.
    Dialog dialog(std::move(generator), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_calendar->InsertGenerator(dialog.TakeGenerator(), -1);
    transaction->Commit(description);
    Update();
}

void CalendarGeneratorsWidget::AddWorkWeek()
{
    AddGenerator<WorkWeekGeneratorDialog>(
        std::make_unique<date::WorkWeekGenerator>(), tr("New work week"), tr("Add work week"));
}

void CalendarGeneratorsWidget::AddException()
{
    AddGenerator<ExceptionGeneratorDialog>(
        std::make_unique<date::ExceptionGenerator>(), tr("New exception"), tr("Add exception"));
}

// Edits a clone, so the calendar's own generator stays as it is until the dialog is accepted.
void CalendarGeneratorsWidget::EditGenerator()
{
    const std::map<int, date::Generator*> selected = m_table->GetSelectedGenerators();
    if (selected.empty()) {
        return;
    }
    // The map is ordered by row, so with several rows selected the topmost one is edited and the
    // others are ignored.
    const auto [row, old] = *selected.begin();
    std::unique_ptr<date::Generator> clone = old->Clone();
    std::unique_ptr<GeneratorDialogBase> dialog;
    // The kind of generator decides the dialog. One of any other kind opens none, and its clone is
    // simply dropped.
    if (dynamic_cast<date::WorkWeekGenerator*>(clone.get())) {
        dialog = std::make_unique<WorkWeekGeneratorDialog>(std::move(clone), this);
    } else if (dynamic_cast<date::ExceptionGenerator*>(clone.get())) {
        dialog = std::make_unique<ExceptionGeneratorDialog>(std::move(clone), this);
    } else {
        return;
    }
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The replacement goes in at the old row before the old generator is taken out, which keeps
    // its place in the order. For row 2 the new one lands at 2, the old one slides to 3, and its
    // removal closes the gap. Removal goes by pointer, so the shift does not matter; old must not
    // be used after it.
    m_calendar->InsertGenerator(dialog->TakeGenerator(), row);
    m_calendar->RemoveGenerator(old);
    transaction->Commit(tr("Modify generator"));
    Update();
}

// Moves all selected generators by the offset in one transaction. The map keeps them sorted by
// row, and the direction of the walk depends on the sign of the offset.
void CalendarGeneratorsWidget::Move(int offset, const QString& description)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::map<int, date::Generator*> selected = m_table->GetSelectedGenerators();
    const auto move = [&](const std::pair<const int, date::Generator*>& entry) {
        m_calendar->MoveGenerator(entry.second, entry.first + offset);
    };
    // Each generator moves past one that has not moved yet.
    if (offset < 0) {
        std::for_each(selected.begin(), selected.end(), move);
    } else {
        // Moving down starts at the bottom. With A B C D and B and C selected, C goes to row 3 and
        // then B to row 2, giving A D B C. Starting with B would shift C up to row 1 first, and
        // the result would be A B D C.
        std::for_each(selected.rbegin(), selected.rend(), move);
    }
    transaction->Commit(description);
    Update();
}

void CalendarGeneratorsWidget::MoveUp()
{
    Move(-1, tr("Move generator up"));
}

void CalendarGeneratorsWidget::MoveDown()
{
    Move(1, tr("Move generator down"));
}

// Leaves the deletion to the table, so unlike its neighbours it opens no transaction here.
void CalendarGeneratorsWidget::Remove()
{
    m_table->DeleteRows();
    Update();
}

void CalendarGeneratorsWidget::Calculate()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_calendar->CalculateTimePeriods();
    transaction->Commit(tr("Calculate time periods"));
    Update();
}

void CalendarGeneratorsWidget::ApplyHours(int period)
{
    // A refused value is reported; the calendar keeps its own and the field
    // the typed text until the next refresh.
    DispatchGuarded([&] {
        // Hours that do not read are refused, not taken as 0.
        const Reading<double> read = ReadNumber(m_hours[period]->GetText());
        // The value is read right after this block, so the code counts on RefuseField not
        // returning.
        if (!read) {
            RefuseField(m_hours[period], QString(), read.GetReason());
        }
        const double hours = *read;
        switch (period) {
        case DayHours: m_calendar->SetHoursPerWorkDay(hours); break;
        case WeekHours: m_calendar->SetHoursPerWorkWeek(hours); break;
        case MonthHours: m_calendar->SetHoursPerWorkMonth(hours); break;
        default: m_calendar->SetHoursPerWorkYear(hours); break;
        }
        // Reached only when the setter has taken the value; a setter that throws skips the
        // refresh, which keeps the typed text in the field.
        Update();
        return true;
    });
}

} // namespace hl::gui
