/*
 * Edits a recurring exception in place: a change in a control goes straight into the generator,
 * and a scheduled update then shows the generator's state again. A change on a recurrence page
 * passes through ApplyRecurrence to RunRuleSetter, which reads the page of the rule and calls the
 * one generator setter that fits. Update runs the other way and fills the controls of all pages,
 * with m_updating set so that the recurrence controls do not write back. Rule buttons, pages and
 * RepeatType share one numbering, 0 to 5, and must stay in the same order.
 */
#include "gui/dialogs/ExceptionGeneratorDialog.h"

#include "gui/dialogs/WorkTimesWidget.h"
#include "gui/framework/Accessors.h"

#include "date/ExceptionGenerator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace hl::gui {

namespace {

using RepeatType = date::ExceptionGenerator::RepeatType;

// Upper limit of both the occurrences box and the step boxes.
constexpr int MAX_COUNT = 1000;

// Searches one page only, because several pages have a control of the same name, such as "step".
// The result is null if the page has no such control of that class; Update relies on this to skip
// it.
template <class Control>
Control* FindControl(QWidget* page, const char* name)
{
    return page->findChild<Control*>(QLatin1String(name));
}

} // namespace

// The generator has been moved into the base by the time the members are built, so the work times
// widget gets it from GetEdited() and not from the parameter, which is null by then.
ExceptionGeneratorDialog::ExceptionGeneratorDialog(std::unique_ptr<date::Generator> generator, QWidget* parent)
    : GeneratorDialogBase(tr("Exception Properties"), std::move(generator), parent)
    , m_occurrences(new QSpinBox(this))
    , m_workTimes(new WorkTimesWidget(GetEdited(), this))
    , m_pages(new QStackedWidget(this))
{
    // Set before the signal is connected below: a new spin box holds 0, so the range lifts it to
    // 1, and that change would otherwise overwrite the generator's count.
    m_occurrences->setRange(1, MAX_COUNT);
    QFormLayout* form = MakeForm();
    form->addRow(tr("Occurrences:"), m_occurrences);

    auto* workGroup = new QGroupBox(tr("Working time"), this);
    auto* workLayout = new QHBoxLayout(workGroup);
    workLayout->addWidget(m_workTimes);
    // An exception has one set of spans for all days it occurs on, so one weekday is enough here;
    // ExceptionSpansAdapter ignores which day it is given.
    m_workTimes->SetDays({date::SUN});

    // The position in this list becomes the RepeatType value in RunRuleSetter, so the names, and
    // the pages added below, must follow the order of that enum.
    const char* const ruleNames[] = {QT_TR_NOOP("Daily"), QT_TR_NOOP("Weekly"), QT_TR_NOOP("Monthly (day)"),
        QT_TR_NOOP("Monthly (weekday)"), QT_TR_NOOP("Yearly (day)"), QT_TR_NOOP("Yearly (weekday)")};
    auto* ruleButtons = new QVBoxLayout;
    for (int type = 0; type < 6; ++type) {
        m_ruleButtons[type] = new QRadioButton(tr(ruleNames[type]), this);
        ruleButtons->addWidget(m_ruleButtons[type]);
        // The clicked signal comes from the user and not from setChecked, so Update can check a
        // button without running the rule setter.
        connect(m_ruleButtons[type], &QRadioButton::clicked, this, [this, type] { RunRuleSetter(type); });
    }
    ruleButtons->addStretch();
    m_pages->addWidget(MakeRecurrencePage({"step"}, tr("Repeat every (days):")));
    m_pages->addWidget(MakeRecurrencePage({"step", "weekdays"}, tr("Repeat every (weeks):")));
    m_pages->addWidget(MakeRecurrencePage({"step", "day"}, tr("Repeat every (months):")));
    m_pages->addWidget(MakeRecurrencePage({"step", "ordinal", "weekday"}, tr("Repeat every (months):")));
    m_pages->addWidget(MakeRecurrencePage({"day", "month"}, {}));
    m_pages->addWidget(MakeRecurrencePage({"ordinal", "weekday", "month"}, {}));

    auto* recurrence = new QGroupBox(tr("Recurrence"), this);
    auto* recurrenceLayout = new QHBoxLayout(recurrence);
    recurrenceLayout->addLayout(ruleButtons);
    recurrenceLayout->addWidget(m_pages);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(workGroup);
    layout->addWidget(recurrence);
    layout->addWidget(MakeButtons());

    connect(m_occurrences, qOverload<int>(&QSpinBox::valueChanged), this, &ExceptionGeneratorDialog::ApplyOccurrences);
    // Comes after the connections, so that a count the box has to clamp is also written to the
    // generator.
    Update();
}

// Needs a generator that has not been taken, which is why the slots test GetGenerator() first. The
// cast throws std::bad_cast if the dialog was given another kind of generator.
date::ExceptionGenerator& ExceptionGeneratorDialog::GetException()
{
    return dynamic_cast<date::ExceptionGenerator&>(GetEdited());
}

// Builds one form row for each name, in list order. A name must be one of the six handled here,
// since control is used after the chain without a null test. Each control is filled before its
// signal is connected: the first item added to an empty combo box changes its index from -1 to 0,
// which would call ApplyRecurrence on a half-built dialog.
QWidget* ExceptionGeneratorDialog::MakeRecurrencePage(const QStringList& controls, const QString& stepLabel)
{
    auto* page = new QWidget(m_pages);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    const int firstDay = GetFirstDayOfWeek();
    for (const QString& name : controls) {
        QWidget* control = nullptr;
        QString label;
        if (name == QLatin1String("step")) {
            auto* step = new QSpinBox(page);
            step->setRange(1, MAX_COUNT);
            connect(step, qOverload<int>(&QSpinBox::valueChanged), this, &ExceptionGeneratorDialog::ApplyRecurrence);
            control = step;
            label = stepLabel;
        } else if (name == QLatin1String("ordinal")) {
            auto* ordinal = new QComboBox(page);
            ordinal->addItems({tr("First"), tr("Second"), tr("Third"), tr("Fourth"), tr("Last")});
            connect(ordinal, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ExceptionGeneratorDialog::ApplyRecurrence);
            control = ordinal;
            label = tr("Ordinal:");
        } else if (name == QLatin1String("weekdays")) {
            auto* weekDays = new QListWidget(page);
            for (int i = 0; i < 7; ++i) {
                // Rotates the week to begin on the project's first day: with firstDay 1, the rows
                // hold days 1, 2, 3, 4, 5, 6, 0. Row and day number therefore differ, and the day
                // is kept as item data.
                const int day = (i + firstDay) % 7;
                auto* item = new QListWidgetItem(GetWeekDayName(static_cast<std::uint8_t>(day)), weekDays);
                item->setData(Qt::UserRole, day);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            // Room for all seven rows plus the frame at top and bottom, so the list need not
            // scroll.
            weekDays->setMinimumHeight(7 * weekDays->sizeHintForRow(0) + 2 * weekDays->frameWidth());
            connect(weekDays, &QListWidget::itemChanged, this, &ExceptionGeneratorDialog::ApplyRecurrence);
            control = weekDays;
            label = tr("Weekdays:");
        } else if (name == QLatin1String("weekday")) {
            auto* weekDay = new QComboBox(page);
            for (int i = 0; i < 7; ++i) {
                const int day = (i + firstDay) % 7;
                weekDay->addItem(GetWeekDayName(static_cast<std::uint8_t>(day)), day);
            }
            connect(weekDay, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ExceptionGeneratorDialog::ApplyRecurrence);
            control = weekDay;
            label = tr("Weekday:");
        } else if (name == QLatin1String("day")) {
            auto* day = new QSpinBox(page);
            day->setRange(1, 31);
            connect(day, qOverload<int>(&QSpinBox::valueChanged), this, &ExceptionGeneratorDialog::ApplyRecurrence);
            control = day;
            label = tr("Day:");
        } else if (name == QLatin1String("month")) {
            auto* month = new QComboBox(page);
            for (std::uint8_t m = 1; m <= 12; ++m) {
                month->addItem(GetMonthName(m));
            }
            connect(month, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ExceptionGeneratorDialog::ApplyRecurrence);
            control = month;
            label = tr("Month:");
        }
        // This name is the key by which FindControl gets the control back.
        control->setObjectName(name);
        form->addRow(label, control);
    }
    return page;
}

QWidget* ExceptionGeneratorDialog::ShowPage(int repeatType)
{
    m_pages->setCurrentIndex(repeatType);
    return m_pages->currentWidget();
}

// Shows the page of the rule and writes its values into the generator as a whole. The readers
// below look up their control only when called, because no page has all of them; a case may call
// only those its page was built with, or FindControl's null would be dereferenced.
void ExceptionGeneratorDialog::RunRuleSetter(int repeatType)
{
    QWidget* page = ShowPage(repeatType);
    date::ExceptionGenerator& exception = GetException();
    const auto step = [&] { return FindControl<QSpinBox>(page, "step")->value(); };
    const auto day = [&] { return FindControl<QSpinBox>(page, "day")->value(); };
    // The generator counts ordinals from 1: "First" at index 0 gives 1 and "Last" at index 4 gives
    // 5. Months are shifted in the same way, and Update subtracts the 1 again.
    const auto ordinal = [&] { return FindControl<QComboBox>(page, "ordinal")->currentIndex() + 1; };
    const auto weekDay = [&] {
        return static_cast<date::WeekDay>(FindControl<QComboBox>(page, "weekday")->currentData().toInt());
    };
    const auto month = [&] {
        return static_cast<date::Month>(FindControl<QComboBox>(page, "month")->currentIndex() + 1);
    };
    switch (static_cast<RepeatType>(repeatType)) {
    case RepeatType::Daily: exception.SetDaily(step()); break;
    case RepeatType::Weekly: {
        date::ExceptionGenerator::WeekDays weekDays {};
        const auto* list = FindControl<QListWidget>(page, "weekdays");
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            // Indexed by the stored day number, not by the row, as the rows are rotated.
            weekDays[item->data(Qt::UserRole).toInt()] = item->checkState() == Qt::Checked;
        }
        exception.SetWeekly(step(), weekDays);
        break;
    }
    case RepeatType::MonthlyDay: exception.SetMonthly(step(), day()); break;
    case RepeatType::MonthlyWeekDay: exception.SetMonthly(step(), ordinal(), weekDay()); break;
    case RepeatType::YearlyDay: exception.SetYearly(month(), day()); break;
    case RepeatType::YearlyWeekDay: exception.SetYearly(month(), ordinal(), weekDay()); break;
    }
    ScheduleUpdate();
}

// Does what a click on the rule's button does, as do the five setters after it. The button itself
// is checked by the next Update, from the generator's repeat type.
void ExceptionGeneratorDialog::SetDailyRule()
{
    RunRuleSetter(static_cast<int>(RepeatType::Daily));
}

void ExceptionGeneratorDialog::SetWeeklyRule()
{
    RunRuleSetter(static_cast<int>(RepeatType::Weekly));
}

void ExceptionGeneratorDialog::SetMonthlyDayRule()
{
    RunRuleSetter(static_cast<int>(RepeatType::MonthlyDay));
}

void ExceptionGeneratorDialog::SetMonthlyWeekdayRule()
{
    RunRuleSetter(static_cast<int>(RepeatType::MonthlyWeekDay));
}

void ExceptionGeneratorDialog::SetYearlyDayRule()
{
    RunRuleSetter(static_cast<int>(RepeatType::YearlyDay));
}

void ExceptionGeneratorDialog::SetYearlyWeekdayRule()
{
    RunRuleSetter(static_cast<int>(RepeatType::YearlyWeekDay));
}

// Rewrites the current rule after one of its controls changed. Without the m_updating test, the
// first control Update sets would send the page's remaining old values into the generator: a new
// step would arrive together with the day still shown from before.
void ExceptionGeneratorDialog::ApplyRecurrence()
{
    if (m_updating || !GetGenerator()) {
        return;
    }
    RunRuleSetter(static_cast<int>(GetException().GetRepeatType()));
}

// Does not test m_updating, unlike ApplyRecurrence, so that a clamped count gets through: if the
// generator has 1500 and the box shows 1, Update's setValue ends at 1000 and this writes 1000
// back.
void ExceptionGeneratorDialog::ApplyOccurrences()
{
    if (!GetGenerator()) {
        return;
    }
    GetException().SetRepeatCount(m_occurrences->value());
    ScheduleUpdate();
}

void ExceptionGeneratorDialog::Update()
{
    if (!GetGenerator()) {
        return;
    }
    // Restores the old value on every way out, also when a call below throws.
    const QScopedValueRollback<bool> updating(m_updating, true);
    GeneratorDialogBase::Update();
    const date::ExceptionGenerator& exception = GetException();
    // A count the box cannot show is written back as the one it shows.
    m_occurrences->setValue(exception.GetRepeatCount());
    // Fills hidden pages too, so that a rule chosen next starts from the generator's values and
    // not from whatever its page showed earlier.
    for (int index = 0; index < m_pages->count(); ++index) {
        QWidget* page = m_pages->widget(index);
        if (auto* step = FindControl<QSpinBox>(page, "step")) {
            step->setValue(exception.GetStep());
        }
        if (auto* ordinal = FindControl<QComboBox>(page, "ordinal")) {
            ordinal->setCurrentIndex(exception.GetOrdinal() - 1);
        }
        if (auto* weekDays = FindControl<QListWidget>(page, "weekdays")) {
            for (int row = 0; row < weekDays->count(); ++row) {
                QListWidgetItem* item = weekDays->item(row);
                const bool on = exception.GetWeekDays()[item->data(Qt::UserRole).toInt()];
                item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            }
        }
        if (auto* weekDay = FindControl<QComboBox>(page, "weekday")) {
            // Searched by day number, because the position depends on the first day of the week.
            weekDay->setCurrentIndex(weekDay->findData(static_cast<int>(exception.GetWeekDay())));
        }
        if (auto* day = FindControl<QSpinBox>(page, "day")) {
            day->setValue(exception.GetDay());
        }
        if (auto* month = FindControl<QComboBox>(page, "month")) {
            month->setCurrentIndex(static_cast<int>(exception.GetMonth()) - 1);
        }
    }
    const int type = static_cast<int>(exception.GetRepeatType());
    m_ruleButtons[type]->setChecked(true);
    ShowPage(type);
}

} // namespace hl::gui
