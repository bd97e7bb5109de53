#pragma once

#include "haulcalc/Model.h"
#include "haulcalc/SimpleMaterial.h"

#include <functional>
#include <string>

namespace hl::haulcalc::test {

// The message of the exception that the call throws, or "no exception".
std::string ErrorOf(const std::function<void()>& call);

// A small material world:
// - rock and sand are cut; rock fills the embankment (1.0), sand fills it with
//   coefficient 0 (never useful), and rock fills a light fill with a
//   coefficient the test chooses;
// - the crusher refines rock into aggregate (0.8), which only the base layer takes;
// - the stockpile keeps rock as rock (1.2: loosened when stored).
struct Materials {
    explicit Materials(double lightCoeff = 0.1);

    SimpleMaterial rock;
    SimpleMaterial sand;
    SimpleMaterial aggregate;
    SimpleMaterial embankment;
    SimpleMaterial lightFill;
    SimpleMaterial base;
    SimpleMaterial crusher;
    SimpleMaterial stockpile;
    SimpleMaterial nothing;
};

} // namespace hl::haulcalc::test
