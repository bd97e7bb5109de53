#pragma once

#include "utils/ProgressObserver.h"

#include <vector>

namespace hl::serialization::test {

// Keeps every fraction an archive reports, in order.
class ProgressRecorder : public utils::ProgressObserver {
public:
    void OnProgress(double fraction) override { m_fractions.push_back(fraction); }

    std::vector<double> m_fractions;
};

} // namespace hl::serialization::test
