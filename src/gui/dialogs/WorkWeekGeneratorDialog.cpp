/*
 * Joins a list of the seven week days to a WorkTimesWidget that edits the generator held by the
 * base class. Each change of the list's selection is turned into a set of days and handed to the
 * widget, which shows and changes their work time together.
 */
#include "gui/dialogs/WorkWeekGeneratorDialog.h"

#include "gui/dialogs/WorkTimesWidget.h"
#include "gui/framework/Accessors.h"

#include "date/Generator.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace hl::gui {

// The base class is constructed first and takes the generator, so GetEdited can already be used
// for the widget.
WorkWeekGeneratorDialog::WorkWeekGeneratorDialog(std::unique_ptr<date::Generator> generator, QWidget* parent)
    : GeneratorDialogBase(tr("Work Week Properties"), std::move(generator), parent)
    , m_days(new QListWidget(this))
    , m_workTimes(new WorkTimesWidget(GetEdited(), this))
{
    const int firstDay = GetFirstDayOfWeek();
    for (int i = 0; i < 7; ++i) {
        // Starts the list at the user's first day: with firstDay 1 the rows hold 1 to 6 and then
        // 0, Sunday. The day is stored in the item because the row does not tell it.
        const int day = (i + firstDay) % 7;
        auto* item = new QListWidgetItem(GetWeekDayName(static_cast<std::uint8_t>(day)), m_days);
        item->setData(Qt::UserRole, day);
    }
    m_days->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* group = new QGroupBox(tr("Working time"), this);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(m_days);
    groupLayout->addWidget(m_workTimes);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeForm());
    layout->addWidget(group);
    layout->addWidget(MakeButtons());

    connect(m_days, &QListWidget::itemSelectionChanged, this, &WorkWeekGeneratorDialog::OnDaySelectionChanged);
    // Nothing is selected yet and no signal has come, so this call puts the widget into its
    // disabled state without days.
    OnDaySelectionChanged();
    Update();
}

void WorkWeekGeneratorDialog::OnDaySelectionChanged()
{
    std::set<date::WeekDay> days;
    for (const QListWidgetItem* item : m_days->selectedItems()) {
        days.insert(static_cast<date::WeekDay>(item->data(Qt::UserRole).toInt()));
    }
    m_workTimes->setEnabled(!days.empty());
    m_workTimes->SetDays(days);
}

} // namespace hl::gui
