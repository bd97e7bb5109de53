/*
 * Shared part of the generator dialogs: it owns the generator and edits its name and dates
 * directly, without waiting for OK. Edits reach the generator through the Apply methods, which
 * schedule an update, and Update shows what the generator then holds. Derived dialogs place the
 * editors and buttons with MakeForm and MakeButtons.
 */
#include "gui/dialogs/GeneratorDialogBase.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/widgets/DateTimeEdit.h"

#include "date/Generator.h"
#include "domain/Project.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace hl::gui {

GeneratorDialogBase::GeneratorDialogBase(
    const QString& title, std::unique_ptr<date::Generator> generator, QWidget* parent)
    : DialogBase(title, parent)
    , m_generator(std::move(generator))
    , m_nameEdit(new QLineEdit(this))
    , m_startEdit(CreateDateEdit(this))
    , m_finishEdit(CreateDateEdit(this))
{
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &GeneratorDialogBase::ApplyName);
    connect(m_startEdit, &DateTimeEdit::DateChanged, this, &GeneratorDialogBase::ApplyStartDate);
    connect(m_finishEdit, &DateTimeEdit::DateChanged, this, &GeneratorDialogBase::ApplyFinishDate);
}

GeneratorDialogBase::~GeneratorDialogBase()
{
    // Closing the dialog takes the focus from the editors, which must not
    // write into the generator that goes first.
    for (QWidget* editor : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_startEdit),
             static_cast<QWidget*>(m_finishEdit)}) {
        editor->disconnect(this);
    }
}

// Leaves the dialog without a generator; Update and the Apply methods test for that and then
// change nothing.
std::unique_ptr<date::Generator> GeneratorDialogBase::TakeGenerator()
{
    return std::move(m_generator);
}

// The layout has no parent yet, so the caller must add it to one; a derived dialog can append its
// own rows first.
QFormLayout* GeneratorDialogBase::MakeForm()
{
    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), m_nameEdit);
    form->addRow(tr("Start date:"), m_startEdit);
    form->addRow(tr("Finish date:"), m_finishEdit);
    return form;
}

QDialogButtonBox* GeneratorDialogBase::MakeButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

// Falls back to Sunday when no project is open.
date::WeekDay GeneratorDialogBase::GetFirstDayOfWeek()
{
    const domain::Project* project = GetProject();
    return project ? project->firstDayOfWeek() : date::SUN;
}

void GeneratorDialogBase::Update()
{
    if (!m_generator) {
        return;
    }
    // Showing the generator writes nothing back.
    const QSignalBlocker startBlocker(m_startEdit);
    const QSignalBlocker finishBlocker(m_finishEdit);
    // Needs no blocker, since setText does not emit editingFinished.
    m_nameEdit->setText(QString::fromStdString(m_generator->GetName()));
    m_startEdit->SetQDate(ToQDate(m_generator->GetBegin()));
    // The flag must match the one in ApplyFinishDate, so that a finish date is converted the same
    // way in both directions.
    m_finishEdit->SetQDate(ToQDate(m_generator->GetEnd(), true));
}

void GeneratorDialogBase::ApplyName()
{
    if (m_generator) {
        m_generator->SetName(m_nameEdit->text().toStdString());
        ScheduleUpdate();
    }
}

void GeneratorDialogBase::ApplyStartDate()
{
    // A date the generator refuses is reported; the refresh shows its own.
    DispatchGuarded([this] {
        // Scheduled first, because a SetBegin that throws would leave the lambda before a later
        // call, and the editor would go on showing the refused date.
        ScheduleUpdate();
        if (m_generator) {
            m_generator->SetBegin(ToDate(m_startEdit->GetQDate()));
        }
        return true;
    });
}

void GeneratorDialogBase::ApplyFinishDate()
{
    DispatchGuarded([this] {
        ScheduleUpdate();
        if (m_generator) {
            m_generator->SetEnd(ToDate(m_finishEdit->GetQDate(), true));
        }
        return true;
    });
}

} // namespace hl::gui
