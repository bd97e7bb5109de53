/*
 * Writes current task timings into a baseline picked in a combo box. The constructor collects the
 * selected tasks, finds or creates the baseline and presets the options. Update works out which
 * options make sense for the baseline now picked, and runs again after every click on a radio
 * button and every change of the box. Nothing is stored until accept, which turns the checked
 * option into calls on the baseline and then closes the dialog.
 */
#include "gui/dialogs/UpdateBaselineDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Baseline.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

// The last selected baseline, the project's, or a new empty one.
domain::Baseline& ChooseBaseline(const ObjectSet& selection)
{
    // The loop runs on after a match, so a selection of baseline A, a task and baseline B yields
    // B. A project must be open, as its pointer is dereferenced unchecked.
    domain::Baseline* chosen = nullptr;
    for (domain::Object* object : selection) {
        if (auto* baseline = dynamic_cast<domain::Baseline*>(object)) {
            chosen = baseline;
        }
    }
    domain::Project& project = *GetProject();
    if (!chosen) {
        chosen = project.baseline();
    }
    if (!chosen) {
        chosen = serialization::Create<domain::Baseline>(&project);
        chosen->Clear();
    }
    return *chosen;
}

} // namespace

UpdateBaselineDialog::UpdateBaselineDialog(const ObjectSet& selection, QWidget* parent)
    : KernelDialogBase<QDialog>(tr("Update Baseline"), parent)
{
    for (domain::Object* object : selection) {
        if (auto* task = dynamic_cast<domain::Task*>(object)) {
            m_selectedTasks.insert(task);
        }
    }
    // Made inside the dialog's transaction, so that Cancel removes it again.
    domain::Baseline& baseline = ChooseBaseline(selection);

    m_baselineBox = new ObjectComboBox(domain::Baseline::ClassId(), 0, {}, this);
    auto* form = new QFormLayout;
    form->addRow(tr("Baseline:"), m_baselineBox);
    auto* group = new QGroupBox(tr("Affected tasks"), this);
    m_allTasks = new QRadioButton(tr("All project tasks"), group);
    m_existingTasks = new QRadioButton(tr("Only existing tasks in baseline"), group);
    m_onlySelected = new QRadioButton(tr("Only selected tasks"), group);
    m_removeOthers = new QCheckBox(tr("Remove tasks not in selection from baseline"), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_allTasks);
    groupLayout->addWidget(m_existingTasks);
    groupLayout->addWidget(m_onlySelected);
    groupLayout->addWidget(m_removeOthers);
    m_buttons = new QDialogButtonBox(this);
    m_buttons->addButton(tr("Update"), QDialogButtonBox::AcceptRole);
    m_buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &UpdateBaselineDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &UpdateBaselineDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addStretch();
    layout->addWidget(m_buttons);

    // Uses clicked, which setChecked does not emit, so the fallback inside Update cannot call
    // Update again.
    for (QRadioButton* button : {m_allTasks, m_existingTasks, m_onlySelected}) {
        connect(button, &QRadioButton::clicked, this, [this] { Update(); });
    }
    connect(m_baselineBox, &ObjectComboBox::SelectionChanged, this, [this] { Update(); });

    // The box needs a current baseline before Update runs, because GetChosenBaseline asserts one.
    // The widgets Update reads all exist by now, in case this call already emits SelectionChanged.
    m_baselineBox->SetCurrentObject(&baseline);
    (m_selectedTasks.empty() ? m_allTasks : m_onlySelected)->setChecked(true);
    // Called by hand because checking a button from code emits no clicked signal.
    Update();
}

domain::Baseline& UpdateBaselineDialog::GetChosenBaseline() const
{
    // Update and accept both come through here, so the box must hold a baseline whenever either
    // runs.
    auto* bl = dynamic_cast<domain::Baseline*>(m_baselineBox->GetCurrentObject());
    HL_ASSERT(bl);
    return *bl;
}

void UpdateBaselineDialog::Update()
{
    const domain::Baseline& baseline = GetChosenBaseline();
    const std::size_t projectTasks = GetProject()->GetTasks(true).size();
    const domain::Baseline::Tasks stored = baseline.GetTasks();
    const std::size_t selected = m_selectedTasks.size();
    // Counts the stored tasks that "remove others" would drop. The cast only serves the lookup in
    // a set of non-const pointers.
    const auto unselectedStored = std::count_if(stored.begin(), stored.end(),
        [this](const domain::Task* task) { return m_selectedTasks.count(const_cast<domain::Task*>(task)) == 0; });
    // An option that would cover no task, or as many as the project has, is disabled, the latter
    // being what "all" is for. With 10 project tasks, 4 stored and 3 selected, of which 1 is
    // stored, both partial options are enabled, and 3 stored tasks could be removed.
    m_existingTasks->setEnabled(!stored.empty() && stored.size() < projectTasks);
    m_onlySelected->setEnabled(selected > 0 && selected < projectTasks);
    m_removeOthers->setEnabled(m_onlySelected->isEnabled() && m_onlySelected->isChecked() && unselectedStored > 0);
    // Disabling a radio button leaves it checked, so the choice moves to "all", which is never
    // disabled here; otherwise accept would still act on the disabled option.
    if ((m_existingTasks->isChecked() && !m_existingTasks->isEnabled())
        || (m_onlySelected->isChecked() && !m_onlySelected->isEnabled())) {
        m_allTasks->setChecked(true);
    }
}

void UpdateBaselineDialog::accept()
{
    domain::Baseline& baseline = GetChosenBaseline();
    if (m_allTasks->isChecked()) {
        baseline.SetAllTimings();
    } else if (m_existingTasks->isChecked()) {
        baseline.SetTimings(baseline.GetTasks());
    } else if (m_onlySelected->isChecked()) {
        if (m_removeOthers->isChecked()) {
            // Has to come before SetTimings, or the timings just stored would be dropped as well.
            baseline.Clear();
        }
        baseline.SetTimings(m_selectedTasks);
    }
    QDialog::accept();
}

} // namespace hl::gui
