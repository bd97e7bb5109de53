/*
 * Catches what derives from std::exception and hands back its message, so tests compare plain
 * text, and links a fixed set of materials by the coefficients the tests calculate with.
 */
#include "HaulTestSupport.h"

#include <exception>

namespace hl::haulcalc::test {

std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

Materials::Materials(double lightCoeff)
{
    embankment.AddSource(rock, 1.0);
    embankment.AddSource(sand, 0.0);
    lightFill.AddSource(rock, lightCoeff);
    base.AddSource(aggregate, 1.0);
    crusher.AddRefining(rock, aggregate, 0.8);
    stockpile.AddRefining(rock, rock, 1.2);
}

} // namespace hl::haulcalc::test
