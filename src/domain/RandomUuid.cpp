#include "domain/RandomUuid.h"

#include <boost/uuid/random_generator.hpp>

namespace hl::domain {

boost::uuids::uuid RandomUuid()
{
    // Seeds its whole state from the system's random source when made.
    static thread_local boost::uuids::random_generator_mt19937 generate;
    return generate();
}

} // namespace hl::domain
