/*
 * Keeps what is left of each row and time slot of a task, and turns those remainders into
 * constraints as hauls are added. Within a pass the maximums come first, then the hauls and their
 * constraints; after solving, SubtractAmount lowers the maximums and Clear drops everything else.
 * The next pass therefore starts from what the previous one left. Constraints are created on first
 * use, so a row or slot without hauls adds nothing to the linear program.
 */
#include "haulcalc/Task.h"

#include "haulcalc/Material.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/Numeric.h"

namespace hl::haulcalc {

void Task::SubtractFromMaximum(double& maximum, double amount, const char* warning)
{
    maximum -= amount;
    // Taking 10.0000004 from 10 is rounding and is clamped silently; taking 12 logs -2 first and
    // then clamps. The log has to come before the clamp, or the overshoot would be lost.
    if (maximum < -1e-6) {
        HL_LOG(warning) << warning << maximum;
    }
    if (maximum < 0) {
        maximum = 0;
    }
}

// Only the address of the material is kept, so the material must outlive the task.
Task::Task(const Material& material, int rows, int firstTimeSlot, int timeSlotCount)
    : m_material(&material)
    , m_firstTimeSlot(firstTimeSlot)
    , m_timeSlotCount(timeSlotCount)
    , m_rows(rows)
{
    if (material.GetMassUsage() == MassUsage::None) {
        HL_THROW_MESSAGE("Non mass material encountered");
    }
    if (rows < 1) {
        HL_THROW_MESSAGE("Task must have positive number of rows");
    }
    if (firstTimeSlot < 0) {
        HL_THROW_MESSAGE("Invalid time slot");
    }
    if (timeSlotCount < 1) {
        HL_THROW_MESSAGE("Task must have positive number of time slots");
    }
}

Task::~Task() = default;

// The pointers stay owned by the task and become invalid with Clear. Both maps iterate in
// ascending key order, which gives the rows of the linear program a repeatable order.
void Task::GetConstraints(std::vector<Constraint*>& constraints) const
{
    for (const auto& [row, constraint] : m_rowConstraints) {
        constraints.push_back(constraint.get());
    }
    for (const auto& [slot, constraint] : m_timeSlotConstraints) {
        constraints.push_back(constraint.get());
    }
}

// Destroys the outgoing hauls, to which the incoming lists and constraints of the receiving tasks
// still point. All connected tasks therefore have to be cleared together before any of them is
// used again.
void Task::Clear()
{
    m_incomingHauls.clear();
    m_outgoingHauls.clear();
    m_rowConstraints.clear();
    m_timeSlotConstraints.clear();
    m_closure.reset();
}

void Task::CheckRow(int row) const
{
    if (row < 0 || row >= m_rows) {
        HL_THROW_MESSAGE("Invalid row");
    }
}

void Task::CheckTimeSlot(int slot) const
{
    if (slot < m_firstTimeSlot || slot > GetLastTimeSlot()) {
        HL_THROW_MESSAGE("Invalid timeslot");
    }
}

void Task::SetRowMaximum(int row, double maximum)
{
    CheckRow(row);
    // The negated form refuses NaN too.
    if (!(maximum >= 0)) {
        HL_THROW_MESSAGE("Row maximum can't be negative");
    }
    HL_ASSERT(!hl::utils::AreEqual(maximum, 0));
    m_rowMaximums[row] = maximum;
}

void Task::SetTimeSlotMaximum(int slot, double maximum)
{
    CheckTimeSlot(slot);
    if (!(maximum >= 0)) {
        HL_THROW_MESSAGE("Time slot maximum can't be negative");
    }
    m_timeSlotMaximums[slot] = maximum;
}

std::optional<double> Task::GetRowMaximum(int row) const
{
    CheckRow(row);
    const auto it = m_rowMaximums.find(row);
    return it == m_rowMaximums.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<double> Task::GetTimeSlotMaximum(int slot) const
{
    CheckTimeSlot(slot);
    const auto it = m_timeSlotMaximums.find(slot);
    return it == m_timeSlotMaximums.end() ? std::nullopt : std::optional<double>(it->second);
}

void Task::SetRowFirstTimeSlot(int row, int slot)
{
    CheckRow(row);
    CheckTimeSlot(slot);
    m_rowFirstTimeSlots[row] = slot;
}

void Task::SetRowLastTimeSlot(int row, int slot)
{
    CheckRow(row);
    CheckTimeSlot(slot);
    m_rowLastTimeSlots[row] = slot;
}

// Both limits are inclusive, and a missing one leaves that side open: first slot 2 and last slot 4
// admit 2, 3 and 4. A slot outside the task itself throws instead of returning false.
bool Task::IsRowInTimeSlot(int row, int slot) const
{
    CheckRow(row);
    CheckTimeSlot(slot);
    const auto first = m_rowFirstTimeSlots.find(row);
    if (first != m_rowFirstTimeSlots.end() && first->second > slot) {
        return false;
    }
    const auto last = m_rowLastTimeSlots.find(row);
    return last == m_rowLastTimeSlots.end() || last->second >= slot;
}

// A row without a maximum stays open however much is hauled; one that SubtractAmount has brought
// down to zero is closed for later passes.
bool Task::HasRowCapacity(int row) const
{
    CheckRow(row);
    const auto it = m_rowMaximums.find(row);
    return it == m_rowMaximums.end() || !utils::AreEqual(it->second, 0);
}

bool Task::HasTimeSlotCapacity(int slot) const
{
    CheckTimeSlot(slot);
    const auto it = m_timeSlotMaximums.find(slot);
    return it == m_timeSlotMaximums.end() || !utils::AreEqual(it->second, 0);
}

namespace {

// The constraint of the key, created from its maximum on first use; null
// when the key has no maximum and so no limit.
Constraint* FindOrCreate(std::map<int, std::unique_ptr<Constraint>>& constraints,
    const std::map<int, double>& maximums, int key, bool mustHaul)
{
    // An existing constraint is returned as it is, so a maximum changed after the first haul was
    // added has no effect until Clear.
    const auto it = constraints.find(key);
    if (it != constraints.end()) {
        return it->second.get();
    }
    const auto maximum = maximums.find(key);
    if (maximum == maximums.end()) {
        return nullptr;
    }
    // With a maximum of 5, a must-haul row becomes 5 to 5 with slack for whatever cannot be moved;
    // otherwise the range is 0 to 5 without slack.
    auto constraint = std::make_unique<Constraint>(mustHaul ? maximum->second : 0, maximum->second, mustHaul);
    return constraints.emplace(key, std::move(constraint)).first->second.get();
}

} // namespace

void Task::AddToRowConstraint(int row, Haul& haul, double coefficient)
{
    CheckRow(row);
    // A row without a maximum yields null, and the haul is then left unconstrained on that row.
    if (Constraint* constraint = FindOrCreate(m_rowConstraints, m_rowMaximums, row, m_mustHaul)) {
        constraint->AddHaul(haul, coefficient);
    }
}

void Task::AddToTimeSlotConstraint(Haul& haul, double coefficient)
{
    // Passes false whatever m_mustHaul says: a slot maximum is a capacity that may stay partly
    // unused, not a quantity that has to be moved.
    if (Constraint* constraint = FindOrCreate(m_timeSlotConstraints, m_timeSlotMaximums, haul.GetTimeSlot(), false)) {
        constraint->AddHaul(haul, coefficient);
    }
}

void Task::SubtractAmount(double amount, int row, int slot)
{
    if (utils::AreEqual(amount, 0)) {
        return;
    }
    // A row or slot without a maximum is unlimited and stays so; no entry is created for it.
    if (const auto it = m_rowMaximums.find(row); it != m_rowMaximums.end()) {
        SubtractFromMaximum(it->second, amount, "Negative row maximum constraint: ");
    }
    if (const auto it = m_timeSlotMaximums.find(slot); it != m_timeSlotMaximums.end()) {
        SubtractFromMaximum(it->second, amount, "Negative time slot maximum constraint: ");
    }
}

Haul& Task::AddOutgoingHaul(std::unique_ptr<Haul> haul)
{
    m_outgoingHauls.push_back(std::move(haul));
    // The haul lives behind its own pointer, so the reference stays valid when the vector grows.
    // The parameter is empty after the move and can't be used here.
    return *m_outgoingHauls.back();
}

void Task::AddIncomingHaul(Haul* haul)
{
    m_incomingHauls.push_back(haul);
}

double Task::GetIncomingCoeff(const Haul& haul) const
{
    return haul.GetMaterial()->GetCoeffTo(*m_material);
}

} // namespace hl::haulcalc
