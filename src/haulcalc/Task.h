#pragma once

// A domain task as the haul calculation sees it: rows for the pieces of its
// quantity, the time slots in which it is present, what is left of each row
// and slot, and the rows of the linear program built from its hauls.
//
// A missing maximum means no limit: that row or slot gets no constraint. A
// maximum of zero means nothing is left: the row or slot takes no new hauls.

#include "haulcalc/Constraint.h"
#include "haulcalc/Haul.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace hl::haulcalc {

class Material;

class Task {
public:
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task();

    // Puts the task's hauls into its constraints.
    virtual void MakeConstraints() = 0;
    // Appends the row constraints by row, then the time slot constraints by slot.
    virtual void GetConstraints(std::vector<Constraint*>& constraints) const;
    // Takes the solved amounts off the maximums.
    virtual void UpdateMaximums() = 0;
    // Drops the hauls, the constraints and the closure; the maximums stay.
    virtual void Clear();

    void CheckRow(int row) const;
    void CheckTimeSlot(int slot) const;

    // What is left of the row; zero is refused (a row with nothing left has no chunk).
    void SetRowMaximum(int row, double maximum);
    // What the task can deliver or receive in the slot; zero closes the slot.
    void SetTimeSlotMaximum(int slot, double maximum);
    std::optional<double> GetRowMaximum(int row) const;
    std::optional<double> GetTimeSlotMaximum(int slot) const;
    void SetRowFirstTimeSlot(int row, int slot);
    void SetRowLastTimeSlot(int row, int slot);
    bool IsRowInTimeSlot(int row, int slot) const;
    bool HasRowCapacity(int row) const;
    bool HasTimeSlotCapacity(int slot) const;

    void AddToRowConstraint(int row, Haul& haul, double coefficient);
    void AddToTimeSlotConstraint(Haul& haul, double coefficient);
    // Takes the amount off the row's and the slot's maximums, never below zero.
    void SubtractAmount(double amount, int row, int slot);

    Haul& AddOutgoingHaul(std::unique_ptr<Haul> haul);
    void AddIncomingHaul(Haul* haul);
    const std::vector<std::unique_ptr<Haul>>& GetOutgoingHauls() const { return m_outgoingHauls; }
    const std::vector<Haul*>& GetIncomingHauls() const { return m_incomingHauls; }

    const Material& GetMaterial() const { return *m_material; }
    int GetRowCount() const { return m_rows; }
    int GetFirstTimeSlot() const { return m_firstTimeSlot; }
    int GetLastTimeSlot() const { return m_firstTimeSlot + m_timeSlotCount - 1; }
    int GetTimeSlotCount() const { return m_timeSlotCount; }
    const std::optional<int>& GetClosure() const { return m_closure; }
    void SetClosure(const std::optional<int>& closure) { m_closure = closure; }
    bool IsMustHaulAll() const { return m_mustHaul; }
    // Whether the rows must be hauled in full (the default).
    void SetMustHaulAll(bool mustHaul) { m_mustHaul = mustHaul; }

protected:
    Task(const Material& material, int rows, int firstTimeSlot, int timeSlotCount);

    // Hauls arriving here count with this task material's coefficient for the haul's material.
    double GetIncomingCoeff(const Haul& haul) const;
    // Subtracts and clamps at zero; an overshoot beyond rounding is logged with the warning.
    static void SubtractFromMaximum(double& maximum, double amount, const char* warning);

private:
    std::vector<std::unique_ptr<Haul>> m_outgoingHauls;
    std::vector<Haul*> m_incomingHauls;
    const Material* m_material;
    int m_firstTimeSlot;
    int m_timeSlotCount;
    int m_rows;
    std::optional<int> m_closure;
    std::map<int, double> m_timeSlotMaximums;
    std::map<int, double> m_rowMaximums;
    std::map<int, std::unique_ptr<Constraint>> m_rowConstraints;
    std::map<int, std::unique_ptr<Constraint>> m_timeSlotConstraints;
    std::map<int, int> m_rowFirstTimeSlots;
    std::map<int, int> m_rowLastTimeSlots;
    bool m_mustHaul = true;
};

} // namespace hl::haulcalc
