/*
 * Drives a chain of dependent choices: the source task decides the source materials, the material
 * decides the destination tasks, and the destination decides the refined types and the suggested
 * amount. Each handler fills the set that the next box filters by, refills that box and then calls
 * the next handler, so a change at the top runs through to the bottom. The two amount edits mirror
 * each other through the material coefficient. Update rebuilds the distance, the message rows and
 * the state of OK from the current widgets. accept reads the fields again, asks for the route and
 * creates the haul in one transaction. The free functions at the top choose tasks and work out
 * what is left to haul, and need no dialog.
 */
#include "gui/graphics/AddHaulDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/HaulStatusTranslator.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Haul.h"
#include "domain/HaulChecker.h"
#include "domain/HaulRouteProvider.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

// A null material counts as no facility, so callers may pass a task's material unchecked.
bool IsFacility(const domain::Material* material)
{
    return material && material->GetMassUsage() == domain::MassUsage::Facility;
}

// Used both to recognise a facility without an amount and to guard divisions by a coefficient.
bool IsZeroAmount(double value)
{
    return utils::AreEqual(value, 0.0);
}

// A missing amount is shown as 0. Without a material the number stands with no unit after it.
QString AmountText(const std::optional<double>& value, const domain::Material* material)
{
    return ToString(value.value_or(0.0), QLocale()) + QLatin1Char(' ')
        + QString::fromStdString(material ? material->unit() : std::string());
}

// The edit's inner line edit is what emits textChanged, so signals are connected to it and blocked
// on it, not on the NumberEdit. The edit must hold such a child.
QLineEdit* LineEditOf(NumberEdit& edit)
{
    return edit.findChild<QLineEdit*>();
}

// The first entry becomes current when the refilled box has entries and
// none is current.
void Refill(ObjectComboBox& box)
{
    box.UpdateItems();
    if (box.count() > 0 && box.currentIndex() < 0) {
        box.setCurrentIndex(0);
    }
}

} // namespace

// Only a facility can be unlimited: a missing quantity on another task counts as 0 and leaves
// nothing available. The result is clamped, so a quantity of 100 with 130 already hauled gives 0
// and not -30.
std::optional<double> GetAvailableAmount(const domain::Task& task)
{
    const std::optional<double> quantity = task.GetQuantity();
    if (IsFacility(task.material()) && (!quantity || IsZeroAmount(*quantity))) {
        return std::nullopt;
    }
    return std::max(quantity.value_or(0.0) - task.GetHauledQuantity().value_or(0.0), 0.0);
}

// Runs over the tasks twice, first keeping to the destination's location and then taking any
// location. The first match in the project's order wins within each pass.
domain::Task* FindSourceTask(const domain::Task& destination)
{
    const domain::Material* target = destination.material();
    if (!target) {
        return nullptr;
    }
    const std::vector<domain::Task*> tasks = destination.GetProject().GetTasks(true);
    for (const bool sameLocation : {true, false}) {
        // A destination without a location skips the first pass; otherwise every task without a
        // location would count as being in the same place.
        if (sameLocation && !destination.location()) {
            continue;
        }
        for (domain::Task* task : tasks) {
            if (sameLocation && task->location() != destination.location()) {
                continue;
            }
            const domain::Material* material = task->material();
            // The destination itself is passed over, as its own material might be haulable to
            // itself.
            if (task != &destination && material && material->CanBeHauledTo(*target, false)) {
                return task;
            }
        }
    }
    return nullptr;
}

// Objects that are not tasks, and tasks without a material, are ignored. The result follows the
// iteration order of the selection.
std::pair<domain::Task*, domain::Task*> GetHaulTasks(const ObjectSet& selection)
{
    domain::Task* source = nullptr;
    domain::Task* destination = nullptr;
    for (domain::Object* object : selection) {
        auto* task = dynamic_cast<domain::Task*>(object);
        const domain::Material* material = task ? task->material() : nullptr;
        if (!source && material && material->IsSource()) {
            source = task;
        }
    }
    // A second loop is needed because the source must be known first: a task whose material both
    // gives and takes may already be the source and must not become its own destination.
    for (domain::Object* object : selection) {
        auto* task = dynamic_cast<domain::Task*>(object);
        const domain::Material* material = task ? task->material() : nullptr;
        if (!destination && task != source && material && material->IsDestination()) {
            destination = task;
        }
    }
    return {source, destination};
}

AddHaulDialog::AddHaulDialog(QWidget* parent)
    : DialogBase<QDialog>(tr("New Haul"), parent)
{
    Build();
}

// The delegated constructor has already built the widgets and chosen defaults, so Start only
// replaces those choices.
AddHaulDialog::AddHaulDialog(domain::Task* source, domain::Task* destination, QWidget* parent)
    : AddHaulDialog(parent)
{
    Start(source, destination);
}

AddHaulDialog::AddHaulDialog(const ObjectSet& selection, QWidget* parent)
    : AddHaulDialog(parent)
{
    const auto [source, destination] = GetHaulTasks(selection);
    Start(source, destination);
}

AddHaulDialog::~AddHaulDialog() = default;

// The index is 0 for the start, 1 for the center and 2 for the end station; other values are out
// of range.
NumberEdit* AddHaulDialog::GetSourceStationEdit(int index) const
{
    return m_sourceStations[index];
}

NumberEdit* AddHaulDialog::GetDestinationStationEdit(int index) const
{
    return m_destinationStations[index];
}

// Creates the widgets, lays them out, connects them and then runs the first cascade. The edits and
// boxes must exist before OnSourceTaskChanged, which touches nearly all of them.
void AddHaulDialog::Build()
{
    const auto taskFilter = [](const domain::Object& object) {
        const auto* task = dynamic_cast<const domain::Task*>(&object);
        return task && task->material() && task->material()->IsSource();
    };
    m_sourceTaskBox = new ObjectComboBox(domain::Task::ClassId(), 0, taskFilter, this);
    // This filter and the two that follow look up member sets at the time they run. A set must
    // therefore be filled before its box is refilled, or the box offers the previous choice's
    // items.
    m_sourceMaterialBox = new ObjectComboBox(domain::Material::ClassId(), 0,
        [this](const domain::Object& object) {
            return m_sourceMaterials.count(dynamic_cast<const domain::Material*>(&object)) != 0;
        },
        this);
    m_destinationTaskBox = new ObjectComboBox(domain::Task::ClassId(), 0,
        [this](const domain::Object& object) {
            const auto* task = dynamic_cast<const domain::Task*>(&object);
            return task && m_destinationMaterials.count(task->material()) != 0;
        },
        this);
    m_refinedTypeBox = new ObjectComboBox(domain::Material::ClassId(), 0,
        [this](const domain::Object& object) {
            return m_refinedTypes.count(dynamic_cast<const domain::Material*>(&object)) != 0;
        },
        this);
    const auto makeEdit = [this] {
        auto* edit = new NumberEdit(this);
        // All amounts and stations share this format.
        edit->SetFormat(NumberEdit::Double, false);
        return edit;
    };
    m_sourceAmount = makeEdit();
    m_destinationAmount = makeEdit();
    for (int i = 0; i < 3; ++i) {
        m_sourceStations[i] = makeEdit();
        m_destinationStations[i] = makeEdit();
    }
    m_distanceLabel = new QLabel(this);
    m_destinationMaterialLabel = new QLabel(this);
    m_sourceUnitLabel = new QLabel(this);
    m_destinationUnitLabel = new QLabel(this);
    m_sourceTotal = new QLabel(this);
    m_sourceHauled = new QLabel(this);
    m_sourceAvailable = new QLabel(this);
    m_destinationTotal = new QLabel(this);
    m_destinationHauled = new QLabel(this);
    m_destinationAvailable = new QLabel(this);
    m_startTime = new DateTimeEdit(this);
    m_finishTime = new DateTimeEdit(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Created without a parent; it gets its owner when it is added to the dialog's main layout
    // below.
    m_messages = new QFormLayout;

    auto* sourceBox = new QGroupBox(tr("Source"), this);
    auto* sourceForm = new QFormLayout(sourceBox);
    sourceForm->addRow(tr("Task:"), m_sourceTaskBox);
    sourceForm->addRow(tr("Material:"), m_sourceMaterialBox);
    sourceForm->addRow(tr("Total amount:"), m_sourceTotal);
    sourceForm->addRow(tr("Hauled amount:"), m_sourceHauled);
    sourceForm->addRow(tr("Available amount:"), m_sourceAvailable);
    sourceForm->addRow(tr("Amount:"), m_sourceAmount);
    sourceForm->addRow(tr("Unit:"), m_sourceUnitLabel);
    sourceForm->addRow(tr("Start station:"), m_sourceStations[0]);
    sourceForm->addRow(tr("Center station:"), m_sourceStations[1]);
    sourceForm->addRow(tr("End station:"), m_sourceStations[2]);

    auto* destinationBox = new QGroupBox(tr("Destination"), this);
    auto* destinationForm = new QFormLayout(destinationBox);
    destinationForm->addRow(tr("Task:"), m_destinationTaskBox);
    auto* materialRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ClassIdTranslator::GetTable().GetIcon(domain::Material::ClassId(), true).pixmap(16, 16));
    materialRow->addWidget(icon);
    materialRow->addWidget(m_destinationMaterialLabel);
    materialRow->addStretch();
    destinationForm->addRow(tr("Material:"), materialRow);
    destinationForm->addRow(tr("Total amount:"), m_destinationTotal);
    destinationForm->addRow(tr("Hauled amount:"), m_destinationHauled);
    destinationForm->addRow(tr("Available amount:"), m_destinationAvailable);
    destinationForm->addRow(tr("Amount:"), m_destinationAmount);
    destinationForm->addRow(tr("Unit:"), m_destinationUnitLabel);
    destinationForm->addRow(tr("Refined type:"), m_refinedTypeBox);
    destinationForm->addRow(tr("Start station:"), m_destinationStations[0]);
    destinationForm->addRow(tr("Center station:"), m_destinationStations[1]);
    destinationForm->addRow(tr("End station:"), m_destinationStations[2]);

    auto* sides = new QHBoxLayout;
    sides->addWidget(sourceBox);
    sides->addWidget(destinationBox);
    auto* times = new QFormLayout;
    times->addRow(tr("Start time:"), m_startTime);
    times->addRow(tr("Finish time:"), m_finishTime);
    auto* distance = new QFormLayout;
    distance->addRow(tr("Distance:"), m_distanceLabel);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(times);
    bottom->addLayout(distance);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addLayout(bottom);
    layout->addLayout(m_messages);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &AddHaulDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &AddHaulDialog::reject);
    // activated is emitted when the user picks an entry, not when code changes the current one.
    // Code that sets a box must call the matching handler itself, as Start does.
    connect(m_sourceTaskBox, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSourceTaskChanged(); });
    connect(m_sourceMaterialBox, QOverload<int>::of(&QComboBox::activated), this,
        [this] { OnSourceMaterialChanged(); });
    connect(m_destinationTaskBox, QOverload<int>::of(&QComboBox::activated), this,
        [this] { OnDestinationTaskChanged(); });
    // Typing in either amount edit rewrites the other one. The update methods block the other
    // edit's signals, so the two handlers do not trigger each other.
    connect(LineEditOf(*m_sourceAmount), &QLineEdit::textChanged, this, [this] {
        UpdateDestinationAmount();
        ScheduleUpdate();
    });
    connect(LineEditOf(*m_destinationAmount), &QLineEdit::textChanged, this, [this] {
        UpdateSourceAmount();
        ScheduleUpdate();
    });
    // The center stations enter the route search, and all six are checked for order, so every edit
    // asks for an update.
    for (NumberEdit* edit : {m_sourceStations[0], m_sourceStations[1], m_sourceStations[2], m_destinationStations[0],
             m_destinationStations[1], m_destinationStations[2]}) {
        connect(LineEditOf(*edit), &QLineEdit::textChanged, this, [this] { ScheduleUpdate(); });
    }
    connect(m_startTime, &DateTimeEdit::DateChanged, this, [this] { ScheduleUpdate(); });
    connect(m_finishTime, &DateTimeEdit::DateChanged, this, [this] { ScheduleUpdate(); });

    // Without a project both helpers stay null: FindRoute then finds nothing and Update keeps OK
    // disabled.
    if (const domain::Project* project = GetProject()) {
        m_routeProvider = std::make_unique<domain::HaulRouteProvider>(*project, true, true, date::Interval::Day);
        m_checker = std::make_unique<domain::HaulChecker>(*project);
    }
    OnSourceTaskChanged();
}

// Applies the choices from the top of the cascade down, since every handler resets what lies below
// it. Setting the destination before the source would lose it again.
void AddHaulDialog::Start(domain::Task* source, domain::Task* destination)
{
    if (!source) {
        if (!destination) {
            return;
        }
        // With no task given at all, or no source that fits the destination, the defaults made by
        // Build remain.
        source = FindSourceTask(*destination);
        if (!source) {
            return;
        }
    }
    m_sourceTaskBox->SetCurrentObject(source);
    OnSourceTaskChanged();
    if (!destination) {
        return;
    }
    const domain::Material* material = source->material();
    // A facility gives its outputs and not its own material. The first output that the destination
    // accepts is chosen, because the source material decides which destination tasks are listed.
    if (IsFacility(material) && destination->material()) {
        const domain::Material* chosen = nullptr;
        for (const domain::Material* output : domain::GetFacilityOutputs(*material)) {
            if (output->CanBeHauledTo(*destination->material(), false)) {
                chosen = output;
                break;
            }
        }
        // No output fits, so the source stays chosen and the given destination is dropped.
        if (!chosen) {
            return;
        }
        m_sourceMaterialBox->SetCurrentObject(chosen);
        OnSourceMaterialChanged();
    }
    m_destinationTaskBox->SetCurrentObject(destination);
    OnDestinationTaskChanged();
    SetDefaultAmount();
}

// This getter and the next two give null when their box has no current object, which the callers
// treat as a choice not yet made.
domain::Task* AddHaulDialog::GetSourceTask() const
{
    return dynamic_cast<domain::Task*>(m_sourceTaskBox->GetCurrentObject());
}

domain::Task* AddHaulDialog::GetDestinationTask() const
{
    return dynamic_cast<domain::Task*>(m_destinationTaskBox->GetCurrentObject());
}

domain::Material* AddHaulDialog::GetSourceMaterial() const
{
    return dynamic_cast<domain::Material*>(m_sourceMaterialBox->GetCurrentObject());
}

// A source amount times this factor is the destination amount: 100 at a factor of 1.2 becomes 120.
// A missing choice also gives 0, so callers must test for 0 before they divide.
double AddHaulDialog::GetFactor() const
{
    const domain::Material* source = GetSourceMaterial();
    const domain::Task* destination = GetDestinationTask();
    const domain::Material* target = destination ? destination->material() : nullptr;
    return source && target ? target->GetCoeffFrom(*source) : 0.0;
}

// Top of the cascade: rebuilds the set of materials the task can give, shows its stations and
// amounts, and passes control to OnSourceMaterialChanged.
void AddHaulDialog::OnSourceTaskChanged()
{
    m_sourceMaterials.clear();
    const domain::Task* task = GetSourceTask();
    const domain::Material* material = task ? task->material() : nullptr;
    // A cut gives its own material and a facility gives its outputs. Any other task leaves the set
    // empty, so no material is on offer.
    if (material && material->GetMassUsage() == domain::MassUsage::Cut) {
        m_sourceMaterials.insert(material);
    } else if (IsFacility(material)) {
        for (const domain::Material* output : domain::GetFacilityOutputs(*material)) {
            m_sourceMaterials.insert(output);
        }
    }
    m_sourceMaterialBox->setEnabled(task != nullptr);
    if (task) {
        // The order start, center, end matches the indexes of the station edits. A station the
        // task does not have is shown as 0.
        const auto stations = {task->GetStartStation(), task->GetCenterOfMass(), task->GetEndStation()};
        int i = 0;
        for (const std::optional<double>& station : stations) {
            m_sourceStations[i++]->SetValue(station.value_or(0.0));
        }
        // The amounts of a facility set no limit on the source side, so dashes stand in for them.
        if (IsFacility(material)) {
            for (QLabel* label : {m_sourceTotal, m_sourceHauled, m_sourceAvailable}) {
                label->setText(QStringLiteral("-"));
            }
        } else {
            m_sourceTotal->setText(AmountText(task->GetQuantity(), material));
            m_sourceHauled->setText(AmountText(task->GetHauledQuantity(), material));
            m_sourceAvailable->setText(AmountText(task->GetUnhauledQuantity(), material));
        }
        SetDefaultAmount();
    }
    // Must come after the set is filled, since the box's filter reads it. The call that follows is
    // needed because a refill does not emit activated.
    Refill(*m_sourceMaterialBox);
    OnSourceMaterialChanged();
}

// Middle of the cascade: the chosen material's destinations become the filter for the destination
// tasks. Without a material the set is empty and the source fields are disabled.
void AddHaulDialog::OnSourceMaterialChanged()
{
    const domain::Material* material = GetSourceMaterial();
    const bool chosen = material != nullptr;
    m_sourceAmount->setEnabled(chosen);
    for (NumberEdit* edit : m_sourceStations) {
        edit->setEnabled(chosen);
    }
    m_sourceUnitLabel->setEnabled(chosen);
    if (material) {
        m_sourceUnitLabel->setText(QString::fromStdString(material->unit()));
    }
    m_destinationMaterials.clear();
    if (material) {
        // Only the destination materials matter here; the coefficients are fetched later through
        // GetFactor.
        for (const auto& [destination, coefficient] : material->destinations()) {
            m_destinationMaterials.insert(destination);
        }
    }
    Refill(*m_destinationTaskBox);
    OnDestinationTaskChanged();
    m_destinationTaskBox->setEnabled(chosen);
}

// End of the cascade: shows the destination's data, rebuilds the refined types and suggests a new
// amount. An amount typed earlier is replaced, since it was meant for another pair of tasks.
void AddHaulDialog::OnDestinationTaskChanged()
{
    const domain::Task* task = GetDestinationTask();
    const bool chosen = task != nullptr;
    const domain::Material* material = task ? task->material() : nullptr;
    m_destinationAmount->setEnabled(chosen);
    for (NumberEdit* edit : m_destinationStations) {
        edit->setEnabled(chosen);
    }
    m_destinationUnitLabel->setEnabled(chosen);
    m_refinedTypeBox->setEnabled(chosen);
    m_destinationMaterialLabel->setEnabled(chosen);
    if (task) {
        const auto stations = {task->GetStartStation(), task->GetCenterOfMass(), task->GetEndStation()};
        int i = 0;
        for (const std::optional<double>& station : stations) {
            m_destinationStations[i++]->SetValue(station.value_or(0.0));
        }
        m_destinationMaterialLabel->setText(material ? QString::fromStdString(material->GetName()) : QString());
        m_destinationUnitLabel->setText(material ? QString::fromStdString(material->unit()) : QString());
        const std::optional<double> quantity = task->GetQuantity();
        // This is the same case in which GetAvailableAmount gives no value, so in the other branch
        // the available amount is always present.
        if (IsFacility(material) && IsZeroAmount(quantity.value_or(0.0))) {
            m_destinationTotal->setText(QStringLiteral("-"));
            m_destinationAvailable->setText(QStringLiteral("-"));
        } else {
            m_destinationTotal->setText(AmountText(quantity, material));
            m_destinationAvailable->setText(AmountText(GetAvailableAmount(*task), material));
        }
        m_destinationHauled->setText(AmountText(task->GetHauledQuantity(), material));
    }
    m_refinedTypes.clear();
    const domain::Material* source = GetSourceMaterial();
    // Refined types depend on both ends: they are what this facility makes of the chosen source
    // material. For other destinations the set stays empty.
    if (source && IsFacility(material)) {
        for (const auto& [refined, coefficient] : material->GetRefiningOutputs(*source)) {
            m_refinedTypes.insert(refined);
        }
    }
    Refill(*m_refinedTypeBox);
    ScheduleUpdate();
    // Narrows the enabling done above: a refined type can be picked only when the destination is a
    // facility.
    m_refinedTypeBox->setEnabled(chosen && IsFacility(material));
    SetDefaultAmount();
}

// Suggests the largest amount that neither side exceeds, in source units. With 500 planned and 200
// hauled the source has 300 left; a destination that can take 240 at a factor of 1.2 takes 200
// source units, so 200 is suggested.
void AddHaulDialog::SetDefaultAmount()
{
    const domain::Task* source = GetSourceTask();
    if (!source) {
        return;
    }
    std::optional<double> sourceAvailable;
    // A facility source stays without a limit, so that only the destination can bound the amount.
    if (!IsFacility(source->material())) {
        sourceAvailable =
            std::max(source->GetQuantity().value_or(0.0) - source->GetHauledQuantity().value_or(0.0), 0.0);
    }
    std::optional<double> destinationAvailable;
    if (const domain::Task* destination = GetDestinationTask()) {
        if (const std::optional<double> available = GetAvailableAmount(*destination)) {
            const domain::Material* from = source->material();
            const domain::Material* to = destination->material();
            const double factor = from && to ? to->GetCoeffFrom(*from) : 0.0;
            // Converts what the destination can take into source units, so the two limits can be
            // compared. A factor of 0 cannot be divided by, and the amount is then used as it is.
            destinationAvailable = IsZeroAmount(factor) ? *available : *available / factor;
        }
    }
    double amount = 0.0;
    // With two limits the smaller wins, with one that one is used, and with none the suggestion is
    // 0.
    if (sourceAvailable && destinationAvailable) {
        amount = std::min(*sourceAvailable, *destinationAvailable);
    } else if (sourceAvailable || destinationAvailable) {
        amount = sourceAvailable ? *sourceAvailable : *destinationAvailable;
    }
    {
        // The blocker lives only in this inner block. With the signal held back, the destination
        // amount has to be updated by the explicit call after it.
        const QSignalBlocker blocker(LineEditOf(*m_sourceAmount));
        m_sourceAmount->SetValue(amount);
    }
    UpdateDestinationAmount();
    ScheduleUpdate();
}

// An empty or unreadable source amount, or a missing choice, leaves the destination amount as it
// was.
void AddHaulDialog::UpdateDestinationAmount()
{
    const std::optional<double> amount = m_sourceAmount->GetValue();
    if (!GetSourceMaterial() || !GetDestinationTask() || !amount) {
        return;
    }
    // Without the blocker this write would trigger UpdateSourceAmount, which would overwrite the
    // number the user is still typing.
    const QSignalBlocker blocker(LineEditOf(*m_destinationAmount));
    m_destinationAmount->SetValue(*amount * GetFactor());
}

// The reverse conversion: 120 at a factor of 1.2 gives 100. The source amount matters most, as it
// is the one accept stores.
void AddHaulDialog::UpdateSourceAmount()
{
    const std::optional<double> amount = m_destinationAmount->GetValue();
    if (!GetSourceMaterial() || !GetDestinationTask() || !amount) {
        return;
    }
    const QSignalBlocker blocker(LineEditOf(*m_sourceAmount));
    const double factor = GetFactor();
    // Nothing converts back through a factor of 0.
    if (IsZeroAmount(factor)) {
        m_sourceAmount->Clear();
    } else {
        m_sourceAmount->SetValue(*amount / factor);
    }
}

// Gives no value while a task, its location, the material or the provider is missing. The path is
// written to route only on success and when the caller passes a pointer: UpdateDistance needs just
// the length, accept needs both.
std::optional<double> AddHaulDialog::FindRoute(std::vector<std::pair<const domain::Intersection*, bool>>* route) const
{
    const domain::Task* source = GetSourceTask();
    const domain::Task* destination = GetDestinationTask();
    const domain::Material* material = GetSourceMaterial();
    if (!source || !destination || !material || !m_routeProvider || !source->location()
        || !destination->location()) {
        return std::nullopt;
    }
    // The search runs between the two center stations, an empty one counting as 0, and takes the
    // start time into account.
    const std::optional<domain::HaulRouteResult> result = m_routeProvider->GetRoute(*source->location(),
        m_sourceStations[1]->GetValue().value_or(0.0), *destination->location(),
        m_destinationStations[1]->GetValue().value_or(0.0), m_startTime->GetDate(), source, destination, material);
    if (!result) {
        return std::nullopt;
    }
    if (route) {
        *route = result->route;
    }
    return result->distance;
}

// Keeps the distance in m_distance because Update hands it to the checker afterwards. The label is
// cleared when there is no route, so that no old length stays visible.
void AddHaulDialog::UpdateDistance()
{
    m_distance = FindRoute(nullptr);
    if (m_distance) {
        const domain::Project* project = GetProject();
        m_distanceLabel->setText(ToString(*m_distance, QLocale()) + QLatin1Char(' ')
            + QString::fromStdString(project ? project->lengthUnit() : std::string()));
    } else {
        m_distanceLabel->clear();
    }
}

// Adds the visible row and its entry in m_messageTexts together, so that both lists agree. An
// error clears m_valid, while a warning leaves it alone.
void AddHaulDialog::AddMessage(const QString& text, bool error)
{
    auto* icon = new QLabel(this);
    const QStyle::StandardPixmap kind = error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    icon->setPixmap(style()->standardIcon(kind).pixmap(16, 16));
    m_messages->addRow(icon, new QLabel(text, this));
    m_messageTexts.emplace_back(text, error);
    if (error) {
        m_valid = false;
    }
}

void AddHaulDialog::AddProblemMessage(int code)
{
    // The codes are the numeric values of domain::HaulProblem. These four disable OK and all
    // others only warn, so a change to the enum's values has to be matched here.
    const bool error = code == 4 || code == 5 || code == 6 || code == 10;
    AddMessage(HaulStatusTranslator::GetInstance().GetText(code), error);
}

// Reports only the first broken rule. Comparisons are exact, and the center may coincide with one
// end: 100, 100, 200 passes.
void AddHaulDialog::CheckStations(
    const std::optional<double>& start, const std::optional<double>& center, const std::optional<double>& end)
{
    if (!start || !center || !end) {
        AddMessage(tr("Station cannot be empty"), true);
    } else if (*center < *start) {
        AddMessage(tr("Center station cannot be less than start station"), true);
    } else if (*center > *end) {
        // Once this test is passed, start <= center <= end holds, so the last test can only catch
        // three equal stations, such as 100, 100, 100.
        AddMessage(tr("Center station cannot be greater than end station"), true);
    } else if (*start >= *end) {
        AddMessage(tr("Start station cannot be greater than or equal to end station"), true);
    }
}

// An empty amount counts as 0 and is refused as not positive.
void AddHaulDialog::CheckSource()
{
    const std::optional<double> amount = m_sourceAmount->GetValue();
    if (utils::IsLessOrEqual(amount.value_or(0.0), 0.0)) {
        AddMessage(tr("Amount must be positive"), true);
    }
    CheckStations(m_sourceStations[0]->GetValue(), m_sourceStations[1]->GetValue(), m_sourceStations[2]->GetValue());
    const domain::Task* task = GetSourceTask();
    if (amount && task && !IsFacility(task->material())) {
        const double available =
            std::max(task->GetQuantity().value_or(0.0) - task->GetHauledQuantity().value_or(0.0), 0.0);
        // Only a warning: with 300 available, entering 350 is reported but does not disable OK.
        if (!utils::IsLessOrEqual(*amount, available)) {
            AddMessage(tr("Hauled source amount will exceed total amount"), false);
        }
    }
}

void AddHaulDialog::CheckDestination()
{
    const std::optional<double> amount = m_destinationAmount->GetValue();
    if (utils::IsLessOrEqual(amount.value_or(0.0), 0.0)) {
        AddMessage(tr("Amount must be positive"), true);
    }
    CheckStations(m_destinationStations[0]->GetValue(), m_destinationStations[1]->GetValue(),
        m_destinationStations[2]->GetValue());
    const domain::Task* task = GetDestinationTask();
    if (amount && task) {
        // No value means a facility without a limit, which no amount can exceed.
        if (const std::optional<double> available = GetAvailableAmount(*task)) {
            if (!utils::IsLessOrEqual(*amount, *available)) {
                AddMessage(tr("Hauled destination amount will exceed total amount"), false);
            }
        }
    }
}

// Starts from a valid state and an empty list, then lets the checks add to it. The reset has to
// come first, because AddMessage only ever clears m_valid.
void AddHaulDialog::Update()
{
    m_valid = true;
    m_messageTexts.clear();
    // removeRow also deletes the row's icon and label, so repeated updates do not pile up widgets.
    while (m_messages->rowCount() > 0) {
        m_messages->removeRow(0);
    }
    // Must run before the checker is asked, which receives m_distance.
    UpdateDistance();
    CheckSource();
    CheckDestination();
    const date::Date start = m_startTime->GetDate();
    const date::Date finish = m_finishTime->GetDate();
    if (start.IsValid() || finish.IsValid()) {
        // A single time is only a warning, because accept drops it. The order is compared only
        // when both are valid.
        if (start.IsValid() != finish.IsValid()) {
            AddMessage(tr("Both dates are required or neither"), false);
        } else if (finish < start) {
            AddMessage(tr("Start time is later than finish time"), true);
        }
    }
    domain::Task* source = GetSourceTask();
    domain::Task* destination = GetDestinationTask();
    domain::Material* material = GetSourceMaterial();
    if (source && destination && material && m_checker) {
        for (const domain::HaulProblem problem :
            m_checker->GetProblems(*source, *destination, material, true, m_distance, true)) {
            AddProblemMessage(static_cast<int>(problem));
        }
    } else {
        // An incomplete choice disables OK without a message of its own.
        m_valid = false;
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_valid);
}

// Everything that can refuse the input comes before the transaction is started, so a refused haul
// changes nothing in the project.
void AddHaulDialog::accept()
{
    domain::Task* source = GetSourceTask();
    domain::Task* destination = GetDestinationTask();
    domain::Material* material = GetSourceMaterial();
    HL_ASSERT(source);
    HL_ASSERT(destination);
    if (!material) {
        HL_THROW_MESSAGE("sourceType");
    }
    // Every field is read before anything is made: a station, amount or
    // time that does not read makes no haul and names its field.
    const auto value = [](NumberEdit* edit) {
        const Reading<double> read = ReadNumber(edit->GetText());
        if (!read) {
            RefuseField(edit, QString(), read.GetReason());
        }
        return *read;
    };
    // A time that reads well may still be an invalid date, which stands for no time and is dealt
    // with further down.
    const auto time = [](DateTimeEdit* edit) {
        const Reading<date::Date> read = edit->ReadDate();
        if (!read) {
            RefuseField(edit, QString(), read.GetReason());
        }
        return *read;
    };
    // The elements of a braced list are evaluated from left to right, so when several stations do
    // not read, the first one in form order is named.
    const double sourceStations[] = {value(m_sourceStations[0]), value(m_sourceStations[1]), value(m_sourceStations[2])};
    const double destinationStations[]
        = {value(m_destinationStations[0]), value(m_destinationStations[1]), value(m_destinationStations[2])};
    const double amount = value(m_sourceAmount);
    // Null when the box has no current material.
    auto* refined = dynamic_cast<domain::Material*>(m_refinedTypeBox->GetCurrentObject());
    date::Date start = time(m_startTime);
    date::Date finish = time(m_finishTime);
    domain::Haul::Route route;
    // Asked for again and not taken from m_distance, since the path itself is needed for the haul
    // and Update does not keep it.
    const std::optional<double> distance = FindRoute(&route);
    if (!distance) {
        HL_THROW_MESSAGE("result");
    }
    // A haul has both times or neither.
    if (!start.IsValid() || !finish.IsValid()) {
        start = date::Date();
        finish = date::Date();
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Only the source amount is passed. The destination amount is derived from it by the
    // coefficient and is not stored here.
    auto* haul = serialization::Create<domain::Haul>(*source, sourceStations[0], sourceStations[1], sourceStations[2],
        *destination, destinationStations[0], destinationStations[1], destinationStations[2], amount, *material,
        refined, *distance, route, start, finish, false);
    // Set before the commit so that it belongs to the same step as the haul's creation.
    haul->SetProperty<bool>("MassHaulView/visible", true);
    transaction->Commit(tr("New haul"));
    // Closes the dialog with an accepted result, and so runs only after the commit.
    QDialog::accept();
}

} // namespace hl::gui
