#pragma once

// One row of the linear program: a weighted sum of hauls kept between a
// minimum and a maximum, optionally with a slack column that takes up what
// the hauls cannot reach.

#include <utility>
#include <vector>

namespace hl::haulcalc {

class Haul;

class Constraint {
public:
    using Hauls = std::vector<std::pair<Haul*, double>>;

    Constraint(double minimum, double maximum, bool slackAllowed);
    Constraint(const Constraint&) = delete;
    Constraint& operator=(const Constraint&) = delete;

    // A zero coefficient is refused.
    void AddHaul(Haul& haul, double coefficient);

    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    const Hauls& GetHauls() const { return m_hauls; }
    bool IsSlackAllowed() const { return m_slackAllowed; }
    int GetSlackColumn() const { return m_slackColumn; }
    void SetSlackColumn(int column) { m_slackColumn = column; }
    // One haul and no slack: the row is better given as bounds of that haul's column.
    bool IsBound() const { return m_hauls.size() == 1 && !m_slackAllowed; }

private:
    double m_minimum;
    double m_maximum;
    Hauls m_hauls;
    bool m_slackAllowed;
    int m_slackColumn = -1;
};

} // namespace hl::haulcalc
