/*
 * Offers the project's haul settings for editing, and on "Calculate" checks and stores them, runs
 * the calculator and reports the number of hauls. The path is accept, StoreSettings, ReadLength: a
 * refused field leaves all three by exception, so no calculation starts with a bad length. A
 * failure during the calculation also passes through accept before the dialog is closed, so accept
 * can run several times for one dialog, and the calculator and the view freeze are members for
 * that reason.
 */
#include "gui/dialogs/HaulCalculationDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/ViewFreeze.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/OptionComboBox.h"

#include "date/Interval.h"
#include "domain/Exception.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "haulcalc/HaulCalculator.h"
#include "utils/Exception.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace hl::gui {

namespace {

// Falls back to the property's raw name when the property manager does not know it.
QString MakeRowLabel(const char* property)
{
    const PropertyData* data = PropertyManager::GetInstance().FindProperty(QString::fromLatin1(property));
    return (data ? data->displayName : QString::fromLatin1(property)) + QLatin1Char(':');
}

} // namespace

// Needs an open project, whose current values fill the fields.
HaulCalculationDialog::HaulCalculationDialog(QWidget* parent)
    : KernelDialogBase<QDialog>(tr("Calculate Hauls"), parent)
    , m_stationResolution(new NumberEdit(this))
    , m_maximumHaulDistance(new NumberEdit(this))
    , m_scheduledHauls(new QCheckBox(this))
    , m_timeResolution(new OptionComboBox(PropertyManager::GetInstance().GetOptionTexts<date::Interval>(), this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    const domain::Project* project = GetProject();
    HL_ASSERT(project);
    m_stationResolution->SetFormat(NumberEdit::NonNegativeQuantity, true);
    m_stationResolution->SetQuantity(project->get_stationResolution_u());
    m_maximumHaulDistance->SetQuantity(project->get_maximumHaulDistance_u());
    m_scheduledHauls->setChecked(project->useSchedule());
    m_timeResolution->SetValue(static_cast<int>(project->timeResolution()));
    // Set by hand once, because the connection that keeps it up to date is made only further down.
    m_timeResolution->setEnabled(m_scheduledHauls->isChecked());

    auto* form = new QFormLayout;
    form->addRow(MakeRowLabel("stationResolution"), m_stationResolution);
    form->addRow(MakeRowLabel("maximumHaulDistance"), m_maximumHaulDistance);
    form->addRow(MakeRowLabel("useSchedule"), m_scheduledHauls);
    form->addRow(MakeRowLabel("timeResolution"), m_timeResolution);
    connect(m_scheduledHauls, &QCheckBox::stateChanged, this,
            [this] { m_timeResolution->setEnabled(m_scheduledHauls->isChecked()); });

    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("Calculate"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &HaulCalculationDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &HaulCalculationDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
}

// Defined here because the header only forward-declares the calculator and the view freeze, and
// their unique_ptr members need the full types to be destroyed.
HaulCalculationDialog::~HaulCalculationDialog() = default;

// Checks run from syntax to sign to unit. RefuseField does not return, so each later step may rely
// on the earlier ones.
domain::Quantity HaulCalculationDialog::ReadLength(NumberEdit& edit, const char* property, bool optional) const
{
    const QString text = edit.GetText();
    const QString label = MakeRowLabel(property);
    if (optional && text.trimmed().isEmpty()) {
        return {};
    }
    const Reading<domain::Quantity> read = ReadQuantity(text);
    if (!read) {
        RefuseField(&edit, label, read.GetReason());
    }
    // Zero is refused for the optional field too: "no limit" is said by an empty text, not by 0.
    if (read->GetAmount() <= 0) {
        RefuseField(&edit, label,
            optional ? tr("'%1' is not more than 0; leave the field empty for no limit").arg(text.trimmed())
                     : tr("'%1' is not more than 0").arg(text.trimmed()));
    }
    // The conversion is only a test and its result is dropped; the quantity is returned in the
    // unit it was typed in. An empty result and a domain exception end in the same refusal.
    const std::string lengthUnit = GetProject()->lengthUnit();
    bool converts = false;
    try {
        converts = ConvertCompanionValue(*read, lengthUnit, nullptr).has_value();
    } catch (const domain::Exception&) {
        // A unit of another kind.
    }
    if (!converts) {
        RefuseField(&edit, label,
            tr("'%1' is not a length in %2").arg(text.trimmed(), QString::fromStdString(lengthUnit)));
    }
    return *read;
}

void HaulCalculationDialog::StoreSettings()
{
    domain::Project& project = *GetProject();
    // Both texts are read before anything is stored: a refused one leaves
    // the project as it was and runs nothing.
    const domain::Quantity maximum = ReadLength(*m_maximumHaulDistance, "maximumHaulDistance", true);
    const domain::Quantity resolution = ReadLength(*m_stationResolution, "stationResolution", false);
    project.SetProperty("useSchedule", m_scheduledHauls->isChecked());
    project.SetProperty("maximumHaulDistance_u", maximum);
    project.SetProperty("stationResolution_u", resolution);
    // Stored even while the box is disabled, so unticking the schedule does not lose a chosen time
    // resolution.
    if (const std::optional<int> resolution = m_timeResolution->GetValue()) {
        project.SetProperty("timeResolution", static_cast<date::Interval>(*resolution));
    }
}

void HaulCalculationDialog::accept()
{
    StoreSettings();
    domain::Project& project = *GetProject();
    // The previous calculator is destroyed before the next is built. Assigning directly would
    // construct the new one while the old one still exists.
    m_calculator.reset();
    m_calculator = std::make_unique<haulcalc::HaulCalculator>(project, *project.rootTask());
    // Must be in place before the calculation starts destroying hauls. A repeated run keeps the
    // first freeze.
    if (!m_viewFreeze) {
        m_viewFreeze = std::make_unique<ViewFreeze>();
    }
    int created = 0;
    ProgressDialog progress(tr("Calculating hauls..."), this);
    // The count is written through a reference to a local, which relies on Run returning only when
    // the work has ended. A throw leaves from here, before any message and before the dialog
    // closes.
    progress.Run([this, &created](std::atomic<bool>& cancelled) { created = m_calculator->Calculate(cancelled).second; });
    if (created != 0) {
        QMessageBox::information(this, tr("Results"),
            tr("%1 hauls were created.\n\nOpen mass haul view to see the results.").arg(created), QMessageBox::Ok);
    } else {
        QMessageBox::warning(this, tr("Results"), tr("No hauls were created."), QMessageBox::Ok);
    }
    // Also reached when no haul was created, so the changed settings are kept in that case.
    QDialog::accept();
}

} // namespace hl::gui
