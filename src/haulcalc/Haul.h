#pragma once

// One candidate haul of a calculation: a column of the linear program, from a
// row of a cut or facility to a row of a fill or facility in one time slot.

#include <utility>
#include <vector>

namespace hl::domain {
class Intersection;
}

namespace hl::haulcalc {

class Material;
class Task;

// The intersection sides the haul passes, as the router gives them.
using Route = std::vector<std::pair<const domain::Intersection*, bool>>;

class Haul {
public:
    // The source must accept the source row, the destination the destination
    // row, and both the time slot. outputMaterial is what a destination
    // facility refines the haul into, null otherwise.
    Haul(Task& source, int sourceRow, int timeSlot, Task& destination, int destinationRow, const Material& material,
        const Material* outputMaterial, double cost, double distance, Route route);
    Haul(const Haul&) = delete;
    Haul& operator=(const Haul&) = delete;

    // Narrow the column's bounds; they may never cross.
    void UpdateSimplexMaximum(double maximum);
    void UpdateSimplexMinimum(double minimum);

    Task& GetSource() const { return *m_source; }
    Task& GetDestination() const { return *m_destination; }
    int GetSourceRow() const { return m_sourceRow; }
    int GetDestinationRow() const { return m_destinationRow; }
    int GetTimeSlot() const { return m_timeSlot; }
    const Material* GetMaterial() const { return m_material; }
    const Material* GetOutputMaterial() const { return m_outputMaterial; }
    double GetCost() const { return m_cost; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    double GetSimplexMaximum() const { return m_simplexMaximum; }
    double GetSimplexMinimum() const { return m_simplexMinimum; }
    double GetAmount() const { return m_amount; }
    void SetAmount(double amount) { m_amount = amount; }
    double GetDistance() const { return m_distance; }
    const Route& GetRoute() const { return m_route; }

private:
    Task* m_source;
    Task* m_destination;
    int m_sourceRow;
    int m_destinationRow;
    int m_timeSlot;
    const Material* m_material;
    const Material* m_outputMaterial;
    double m_cost;
    int m_index = -1;
    double m_simplexMaximum;
    double m_simplexMinimum = 0;
    double m_amount = 0;
    double m_distance;
    Route m_route;
};

} // namespace hl::haulcalc
