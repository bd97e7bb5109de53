/*
 * Pairs the tasks of a predecessor group with those of a successor group and creates a dependency
 * for each pair that passes the rules. Choosing a group fills its list, and the two lists are the
 * only record of the tasks: both the count and the creation read them back from the rows.
 * PassesRules holds the checks the two have in common. The loop check differs: UpdateCount asks
 * once per successor, while accept asks per pair through CanCreate, because the graph grows as it
 * goes.
 */
#include "gui/dialogs/DependencyCreatorDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/PropertyManager.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "presentation/Filter.h"
#include "serialization/ObjectFactory.h"
#include "utils/Numeric.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace hl::gui {

namespace {

// The chooser and the list come in as children of the dialog; adding them to this layout makes the
// box their parent.
QGroupBox* MakeGroupBox(const QString& title, ObjectComboBox* chooser, QListWidget* list, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(chooser);
    layout->addWidget(list);
    return box;
}

ObjectComboBox* MakeGroupChooser(QWidget* parent)
{
    auto* chooser = new ObjectComboBox(
        ObjectComboBox::ClassIds {domain::Material::ClassId(), domain::Location::ClassId(),
            presentation::Filter::ClassId()},
        ObjectComboBox::ShowNone, {}, parent);
    // Set before any signal is connected, so both lists start out empty without a fill.
    chooser->SetCurrentObject(nullptr);
    return chooser;
}

domain::DependencyType GetChosenType(const QComboBox& box)
{
    // The item data holds the enum value as an int, stored there by the constructor.
    return static_cast<domain::DependencyType>(box.currentData().toInt());
}

// The tasks of the list's rows, in row order.
std::vector<domain::Task*> GetListTasks(const QListWidget& list)
{
    std::vector<domain::Task*> tasks;
    tasks.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row) {
        // A row whose data does not lead to a task is left out, so the result can be shorter than
        // the list.
        if (auto* task = dynamic_cast<domain::Task*>(ToObject(list.item(row)->data(Qt::UserRole)))) {
            tasks.push_back(task);
        }
    }
    return tasks;
}

} // namespace

DependencyCreatorDialog::DependencyCreatorDialog(QWidget* parent)
    : KernelDialogBase<QDialog>(tr("Dependency Creator"), parent)
    , m_predecessorBox(MakeGroupChooser(this))
    , m_predecessorList(new QListWidget(this))
    , m_successorBox(MakeGroupChooser(this))
    , m_successorList(new QListWidget(this))
    , m_typeBox(new QComboBox(this))
    , m_delayEdit(new DurationEdit(this))
    , m_minimumBox(new QCheckBox(tr("Minimum"), this))
    , m_hardBox(new QCheckBox(tr("Hard"), this))
    , m_restrictionBox(new QComboBox(this))
    , m_countLabel(new QLabel(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    auto* groups = new QHBoxLayout;
    groups->addWidget(MakeGroupBox(tr("Predecessors"), m_predecessorBox, m_predecessorList, this));
    groups->addWidget(MakeGroupBox(tr("Successors"), m_successorBox, m_successorList, this));

    for (const auto& [value, text] : PropertyManager::GetInstance().GetOptionTexts<domain::DependencyType>()) {
        m_typeBox->addItem(text, value);
    }
    // Looked up by value, so the default does not depend on the order in which the option texts
    // arrive.
    m_typeBox->setCurrentIndex(m_typeBox->findData(static_cast<int>(domain::DependencyType::FinishStart)));
    m_delayEdit->SetDuration(date::TimeDuration::FromSeconds(0));
    m_minimumBox->setChecked(true);
    m_hardBox->setChecked(true);
    // The restriction is stored as item data and PassesRules reads that, not the index, so the
    // entries can be reordered freely.
    m_restrictionBox->addItem(QStringLiteral("(None)"), NoRestriction);
    m_restrictionBox->addItem(tr("Create dependencies within same location only"), SameLocation);
    m_restrictionBox->addItem(tr("Create dependencies on overlapping stations only"), OverlappingStations);
    m_restrictionBox->setCurrentIndex(0);
    auto* options = new QGroupBox(tr("Options"), this);
    auto* form = new QFormLayout(options);
    form->addRow(tr("Type:"), m_typeBox);
    form->addRow(tr("Delay:"), m_delayEdit);
    form->addRow(m_minimumBox);
    form->addRow(m_hardBox);
    form->addRow(tr("Location restriction:"), m_restrictionBox);

    auto* countRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    countRow->addWidget(icon);
    countRow->addWidget(m_countLabel, 1);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &DependencyCreatorDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &DependencyCreatorDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(options);
    layout->addLayout(countRow);
    layout->addWidget(m_buttons);

    // The signals are connected after the defaults are set, so the setup above triggers no fill
    // and no count.
    connect(m_predecessorBox, &ObjectComboBox::SelectionChanged, this, [this] {
        FillTaskList(*m_predecessorList, m_predecessorBox->GetCurrentObject());
        UpdateCount();
    });
    connect(m_successorBox, &ObjectComboBox::SelectionChanged, this, [this] {
        FillTaskList(*m_successorList, m_successorBox->GetCurrentObject());
        UpdateCount();
    });
    connect(m_restrictionBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateCount(); });
    // The minimum flag matters to the count because only minimum dependencies get the loop check.
    // The delay and the hard flag change no pair, so they are not connected.
    connect(m_minimumBox, &QCheckBox::toggled, this, [this] { UpdateCount(); });
    // Pairs already linked by the chosen type are left out, so the type counts too.
    connect(m_typeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateCount(); });
}

void DependencyCreatorDialog::FillTaskList(QListWidget& list, const domain::Object* chosen)
{
    // Cleared before the checks, so choosing nothing, or having no project, leaves the list empty.
    list.clear();
    const domain::Project* project = GetProject();
    const auto* material = dynamic_cast<const domain::Material*>(chosen);
    const auto* location = dynamic_cast<const domain::Location*>(chosen);
    if (!project || (!material && !location)) {
        return;
    }
    std::vector<domain::Task*> tasks;
    for (domain::Task* task : project->GetTasks(true)) {
        // The match is by identity: a task at a location below the chosen one is not listed.
        if ((material && task->material() == material) || (location && task->location() == location)) {
            tasks.push_back(task);
        }
    }
    const Collator collator;
    std::sort(tasks.begin(), tasks.end(),
        [&collator](const domain::Task* a, const domain::Task* b) { return collator.Compare(a, b) < 0; });
    const QIcon& icon = ClassIdTranslator::GetTable().GetIcon(domain::Task::ClassId(), true);
    for (const domain::Task* task : tasks) {
        // Passing the list as parent appends the row and makes the list its owner, so clear()
        // deletes it later.
        auto* item = new QListWidgetItem(icon, QString::fromStdString(task->GetName()), &list);
        item->setData(Qt::UserRole, ToQVariant(task));
    }
}

// Decides from the two tasks, the restriction and the chosen type, and leaves out the loop check,
// which each caller does in its own way.
bool DependencyCreatorDialog::PassesRules(const domain::Task& predecessor, const domain::Task& successor) const
{
    // The same task can stand in both lists, for instance when a material is chosen on one side
    // and a location on the other.
    if (&predecessor == &successor) {
        return false;
    }
    const int restriction = m_restrictionBox->currentData().toInt();
    // Both restrictions ask for the same location. Two tasks that have none compare as equal and
    // pass this step.
    if (restriction != NoRestriction && predecessor.location() != successor.location()) {
        return false;
    }
    if (restriction == OverlappingStations) {
        const std::optional<double> predecessorStart = predecessor.GetStartStation();
        const std::optional<double> predecessorEnd = predecessor.GetEndStation();
        const std::optional<double> successorStart = successor.GetStartStation();
        const std::optional<double> successorEnd = successor.GetEndStation();
        // Overlap cannot be worked out unless both tasks have both stations, so such a pair is
        // turned down.
        if (!predecessorStart || !predecessorEnd || !successorStart || !successorEnd) {
            return false;
        }
        // The common stretch runs from the later start to the earlier end, given that no start
        // lies above its end. Stations 0 to 100 and 80 to 150 share 80 to 100 and pass; 0 to 100
        // and 100 to 150 only touch, with 100 on both sides, and are refused.
        const double low = std::max(*predecessorStart, *successorStart);
        const double high = std::min(*predecessorEnd, *successorEnd);
        if (utils::IsLessOrEqual(high, low)) {
            return false;
        }
    }
    // Only an existing link of the chosen type rules a pair out.
    return !domain::HasDependency(predecessor, successor, GetChosenType(*m_typeBox));
}

bool DependencyCreatorDialog::CanCreate(const domain::Task& predecessor, const domain::Task& successor) const
{
    if (!PassesRules(predecessor, successor)) {
        return false;
    }
    // Dependencies that are not minimum skip the loop check. The project may be dereferenced
    // because tasks get into the lists only when FillTaskList has found one.
    return !m_minimumBox->isChecked() || domain::CanAddDependency(*GetProject(), predecessor, successor);
}

// Goes through every combination, so 3 predecessors and 2 successors mean 6 pairs, less those that
// fail a rule or would close a loop.
void DependencyCreatorDialog::UpdateCount()
{
    const domain::Project* project = GetProject();
    const std::vector<domain::Task*> predecessors = GetListTasks(*m_predecessorList);
    const std::vector<domain::Task*> successors = GetListTasks(*m_successorList);
    const bool minimum = m_minimumBox->isChecked();
    int count = 0;
    for (const domain::Task* successor : successors) {
        // One walk per successor answers the loop check for all predecessors.
        std::unordered_set<const domain::Task*> closing;
        if (minimum && project) {
            closing = domain::GetLoopClosingPredecessors(*project, *successor);
        }
        for (const domain::Task* predecessor : predecessors) {
            if (PassesRules(*predecessor, *successor) && closing.count(predecessor) == 0) {
                ++count;
            }
        }
    }
    m_count = count;
    m_countLabel->setText(tr("%1 dependencies will be created").arg(count));
}

void DependencyCreatorDialog::accept()
{
    const domain::DependencyType type = GetChosenType(*m_typeBox);
    // A delay that does not read creates nothing, rather than dependencies
    // without a delay; an empty one is no delay.
    const Reading<date::TimeDuration> read = m_delayEdit->ReadDuration();
    // Must end the method, since the value is used right after it. It stands before the loops so
    // that a bad delay stops everything before the first dependency exists.
    if (!read) {
        RefuseField(m_delayEdit, tr("Delay:"), read.GetReason());
    }
    const date::TimeDuration delay = read->IsValid() ? *read : date::TimeDuration::FromSeconds(0);
    const bool minimum = m_minimumBox->isChecked();
    const bool hard = m_hardBox->isChecked();
    const std::vector<domain::Task*> successors = GetListTasks(*m_successorList);
    for (domain::Task* predecessor : GetListTasks(*m_predecessorList)) {
        for (domain::Task* successor : successors) {
            // Checked right before each creation because links made earlier in these loops count
            // by then. With A and B in both lists and the minimum box on, A to B is made first,
            // and B to A would then close a loop and is skipped.
            if (!CanCreate(*predecessor, *successor)) {
                continue;
            }
            try {
                serialization::Create<domain::Dependency>(*predecessor, *successor, type, delay, minimum, hard);
            } catch (const domain::Exception& error) {
                // A loop reported by the creation itself costs only that pair and the rest go on.
                // This can still happen after CanCreate, which makes no loop check when the
                // minimum box is off. Any other error is passed on and leaves the dialog open.
                if (error.GetCode() != domain::ExceptionCode::CIRCULAR_DEPENDENCY) {
                    throw;
                }
            }
        }
    }
    QDialog::accept();
}

} // namespace hl::gui
