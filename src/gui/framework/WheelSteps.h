#pragma once

namespace hl::gui {

// Turns wheel angle deltas into whole steps of 120 units. Touchpads send
// many small deltas; they add up here until they make a step, so that they
// scroll and zoom like a wheel rather than being lost (or read as a step
// in the wrong direction).
class WheelSteps {
public:
    // The whole steps that the delta completes (negative downwards); the
    // rest is kept for the next delta. A change of direction drops the rest.
    int Add(int angleDelta)
    {
        if ((angleDelta > 0 && m_rest < 0) || (angleDelta < 0 && m_rest > 0)) {
            m_rest = 0;
        }
        m_rest += angleDelta;
        const int steps = m_rest / 120;
        m_rest -= steps * 120;
        return steps;
    }

private:
    int m_rest = 0;
};

} // namespace hl::gui
