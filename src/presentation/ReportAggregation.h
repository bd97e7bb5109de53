#pragma once

// How report cells combine into the aggregate of a group, and the total
// order in which report rows sort and crosstab rows and columns line up.

#include "domain/Value.h"
#include "presentation/Report.h"

#include <optional>

namespace hl::presentation {

// One aggregation step: the accumulated value and a data row's value give
// the new accumulated value. The count is the number of data rows that have
// reached the accumulating row, this one included; the weights, of the
// accumulating row and of the data row, are both given or both absent.
class Apply {
public:
    Apply(Report::Function function, int count, const std::optional<double>& weightA,
        const std::optional<double>& weightB);

    domain::Value operator()(const domain::Value& a, const domain::Value& b) const;

private:
    domain::Value ApplyNumbers(double a, double b) const;
    // Dates (no sum), durations and quantities (weighted mean) alike.
    template <class T>
    domain::Value ApplyOrdered(const T& a, const T& b) const;

    Report::Function m_f;
    int m_count;
    std::optional<double> m_weightA;
    std::optional<double> m_weightB;
};

// By kind first (empty, yes/no, number, text, date, duration, object,
// colour, quantity); objects by name, then by class, running id and object
// id, null first; quantities by amount where they compare, else by unit text
// within a material and by material across materials; numbers by value with
// NaN after every number. A strict weak order that never throws.
bool Less(const domain::Value& a, const domain::Value& b);

// Neither orders before the other.
inline bool Equivalent(const domain::Value& a, const domain::Value& b)
{
    return !Less(a, b) && !Less(b, a);
}

} // namespace hl::presentation
