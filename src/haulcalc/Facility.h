#pragma once

// A task that receives material, refines it into its output materials and
// delivers those. It has one row. Per slot and output material it can deliver
// at most what it has produced up to that slot, and by its last slot it must
// have delivered everything it produced.

#include "haulcalc/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace hl::haulcalc {

class Fill;

class Facility : public Task {
public:
    Facility(const Material& material, int firstTimeSlot, int timeSlotCount);

    // What the facility may deliver of the output material in the slot.
    void SetOutputTimeSlotMaximum(int slot, const Material& material, double maximum);
    bool HasOutputCapacity(int slot, const Material& material) const;

    // Adds the candidate delivering the output material to the fill and
    // returns true, or returns false when the fill takes nothing of it or
    // the output, the fill's row or its slot has nothing left. An output the
    // facility does not make, or one the fill may not receive, is an error.
    bool AddHaul(
        int slot, Fill& fill, int fillRow, const Material& material, double cost, double distance, const Route& route);
    // The same for another facility that refines the material into the output.
    // A facility never hauls to itself, nor to a facility that already feeds
    // it through the pass's hauls: material that came back to a facility
    // could pass round the loop again and, with refining coefficients above
    // 1, grow without any source.
    bool AddHaul(int slot, Facility& destination, const Material& material, const Material& output, double cost,
        double distance, const Route& route);

    void MakeConstraints() override;
    // Appends the output constraints and then the balance constraints after the task's own.
    void GetConstraints(std::vector<Constraint*>& constraints) const override;
    void UpdateMaximums() override;
    void Clear() override;

private:
    // By slot, then by material identity.
    struct KeyLess {
        bool operator()(const std::pair<int, const Material*>& a, const std::pair<int, const Material*>& b) const
        {
            if (a.first != b.first) {
                return a.first < b.first;
            }
            return std::less<const Material*>()(a.second, b.second);
        }
    };
    using Key = std::pair<int, const Material*>;

    // Whether material from this facility reaches the other through hauls between facilities.
    bool Feeds(const Facility& other) const;
    void AddToOutputConstraint(Haul& haul);
    void AddToBalanceConstraints(Haul& haul, const Material& material, double coefficient);

    // The facilities this one hauls to in the pass, each once.
    std::vector<const Facility*> m_fedFacilities;
    std::map<Key, double, KeyLess> m_outputMaximums;
    std::map<Key, std::unique_ptr<Constraint>, KeyLess> m_outputConstraints;
    std::map<Key, std::unique_ptr<Constraint>, KeyLess> m_balanceConstraints;
};

} // namespace hl::haulcalc
