#pragma once

namespace jov_math {

// The Fresnel integrals C(z) = integral of cos(pi t^2 / 2) and S(z) of
// sin(pi t^2 / 2) from 0 to z: a power series below |z| = 1.5, a continued
// fraction from there on.
void FresnelIntegrals(double z, double& c, double& s);

} // namespace jov_math
