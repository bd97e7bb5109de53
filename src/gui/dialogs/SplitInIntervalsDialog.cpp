/*
 * Estimates how many pieces a split by station interval or by fixed quantity would make, and uses
 * that number to refuse it, run it at once or run it under a progress dialog. accept reads the
 * widgets on the calling side and hands plain values to Split, which does the cutting in one
 * transaction. The estimate uses its own arithmetic and cuts nothing, so it can be asked for at
 * any time.
 */
#include "gui/dialogs/SplitInIntervalsDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/ViewFreeze.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/RollUpBatch.h"
#include "domain/Task.h"
#include "domain/TaskSplit.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace hl::gui {

namespace {

// Measured in intervals, not in length. It keeps a quotient that rounding has pushed just past a
// whole number from counting as an extra piece.
constexpr double kTolerance = 1e-9;

QSpinBox* MakeSpinBox(QWidget* parent, const QString& unit)
{
    auto* box = new QSpinBox(parent);
    // The minimum of 1 keeps the divisions in the estimates away from zero. The range must be set
    // before the value, because a spin box stops at 99 by default and would cut 100 down.
    box->setRange(1, INT_MAX);
    box->setValue(100);
    if (!unit.isEmpty()) {
        box->setSuffix(QLatin1Char(' ') + unit);
    }
    return box;
}

// Tasks without a material give an empty unit and so count as sharing one with each other.
std::string GetMaterialUnit(const domain::Task& task)
{
    const domain::Material* material = task.material();
    return material ? material->unit() : std::string();
}

// The pieces a cut at every multiple of the length makes of the task.
double CountStationPieces(const domain::Task& task, double length)
{
    const std::optional<double> start = task.GetStartStation();
    const std::optional<double> end = task.GetEndStation();
    // Sum tasks and tasks without both stations still count as the one piece they are.
    if (task.IsSumTask() || !start || !end) {
        return 1.0;
    }
    // Counts the multiples strictly between start and end. From 150 to 420 at length 100 that is 5
    // - 1 - 1 = 3 cuts, at 200, 300 and 400, so 4 pieces. From 100 to 300 it is 3 - 1 - 1 = 1, as
    // the ends are no cuts. A range of no length on a multiple gives -1, hence the limit at 0.
    const double cuts = std::ceil(*end / length - kTolerance) - 1.0 - std::floor(*start / length + kTolerance);
    return 1.0 + std::max(cuts, 0.0);
}

// The pieces of the amount each that the task's quantity makes.
double CountAmountPieces(const domain::Task& task, double amount)
{
    const std::optional<double> quantity = task.GetQuantity();
    if (task.IsSumTask() || !quantity || !(*quantity > 0.0)) {
        return 1.0;
    }
    // A remainder makes a piece of its own: 250 in pieces of 100 gives 3, while 300 gives exactly
    // 3 and not 4.
    return std::max(std::ceil(*quantity / amount - kTolerance), 1.0);
}

} // namespace

SplitInIntervalsDialog::SplitInIntervalsDialog(const domain::TaskSet& tasks, QWidget* parent)
    : KernelDialogBase<QDialog>(tr("Split Tasks in Intervals"), parent)
    , m_tasks(tasks.begin(), tasks.end())
{
    // The next lines and Split take the first task without a further check.
    HL_ASSERT(!m_tasks.empty());
    const domain::Project* project = GetProject();
    const std::string firstUnit = GetMaterialUnit(*m_tasks.front());
    const bool commonUnit = std::all_of(m_tasks.begin(), m_tasks.end(),
        [&firstUnit](const domain::Task* task) { return GetMaterialUnit(*task) == firstUnit; });

    m_stationsButton = new QRadioButton(tr("Split into station intervals:"), this);
    m_intervalBox = MakeSpinBox(this, QString::fromStdString(project ? project->lengthUnit() : std::string()));
    m_quantitiesButton = new QRadioButton(tr("Split into fixed quantities:"), this);
    m_quantityBox = MakeSpinBox(this, commonUnit ? QString::fromStdString(firstUnit) : QString());
    // Without a common unit one number would mean different amounts for different tasks.
    m_quantitiesButton->setEnabled(commonUnit);
    m_stationsButton->setChecked(true);
    m_quantityBox->setEnabled(false);
    // One connection serves both buttons: radio buttons under the same parent exclude each other,
    // so choosing quantities also toggles this one off. The starting state is set by hand above,
    // before the signal is connected.
    connect(m_stationsButton, &QRadioButton::toggled, this, [this](bool on) {
        m_intervalBox->setEnabled(on);
        m_quantityBox->setEnabled(!on);
    });
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &SplitInIntervalsDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SplitInIntervalsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stationsButton);
    auto* intervalForm = new QFormLayout;
    intervalForm->addRow(QStringLiteral("Interval"), m_intervalBox);
    layout->addLayout(intervalForm);
    layout->addWidget(m_quantitiesButton);
    auto* quantityForm = new QFormLayout;
    quantityForm->addRow(QStringLiteral("Quantity"), m_quantityBox);
    layout->addLayout(quantityForm);
    layout->addStretch();
    layout->addWidget(m_buttons);
}

// Defined here because ViewFreeze is only declared in the header, and deleting it through the
// unique_ptr needs the complete type.
SplitInIntervalsDialog::~SplitInIntervalsDialog() = default;

// Summed as a double, since many tasks at an interval of 1 could exceed an int.
double SplitInIntervalsDialog::EstimatePieces() const
{
    const bool stations = m_stationsButton->isChecked();
    const double value = stations ? m_intervalBox->value() : m_quantityBox->value();
    double pieces = 0.0;
    for (const domain::Task* task : m_tasks) {
        pieces += stations ? CountStationPieces(*task, value) : CountAmountPieces(*task, value);
    }
    return pieces;
}

void SplitInIntervalsDialog::accept()
{
    const double pieces = EstimatePieces();
    // Checked before the dialog closes, so a refusal leaves it open with its values. Exactly
    // MaximumPieces is still accepted.
    if (pieces > MaximumPieces) {
        const QLocale locale;
        QMessageBox::warning(this, windowTitle(),
            tr("This split would make %1 pieces, more than %2. Choose a longer interval or a larger quantity.")
                .arg(locale.toString(pieces, 'f', 0), locale.toString(MaximumPieces, 'f', 0)),
            QMessageBox::Ok);
        return;
    }
    QDialog::accept();
    const bool stations = m_stationsButton->isChecked();
    const double value = stations ? m_intervalBox->value() : m_quantityBox->value();
    // Up to and including ProgressPieces the split runs directly, with no flag and so no way to
    // cancel.
    if (pieces <= ProgressPieces) {
        Split(stations, value, nullptr);
        return;
    }
    if (!m_viewFreeze) {
        m_viewFreeze = std::make_unique<ViewFreeze>();
    }
    // Parented to this dialog's parent, as the dialog itself has already been closed.
    ProgressDialog progress(tr("Splitting tasks..."), parentWidget());
    progress.Run([this, stations, value](std::atomic<bool>& cancelled) { Split(stations, value, &cancelled); });
}

void SplitInIntervalsDialog::Split(bool stations, double value, const std::atomic<bool>* cancelled)
{
    // All or nothing: a failure or a cancel half-way undoes the tasks
    // already split.
    serialization::Transaction transaction(m_tasks.front()->GetStateManager().GetTransactionManager());
    // Every piece would roll the status of its location and of the project
    // up again over all their tasks: gathered, they roll up once.
    domain::RollUpBatch rollUps;
    utils::ProgressScope progress(m_tasks.size());
    for (domain::Task* task : m_tasks) {
        // Looked at before each task and not during its cuts. The exception leaves before Commit
        // is reached.
        if (cancelled && cancelled->load()) {
            HL_THROW(utils::UserCancelledException());
        }
        if (stations) {
            domain::SplitByStations(*task, value);
        } else {
            domain::SplitByAmounts(*task, value);
        }
        // Progress counts tasks, not pieces, so a task with many cuts moves it no further than one
        // with few.
        progress.Advance(1);
    }
    // Must come before Commit, so that the gathered status changes fall into the same undo step as
    // the cuts.
    rollUps.Flush();
    transaction.Commit("Split tasks in intervals");
}

} // namespace hl::gui
