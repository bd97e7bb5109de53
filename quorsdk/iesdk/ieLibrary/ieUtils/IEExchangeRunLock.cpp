#include "ieUtils/IEExchangeRunLock.h"

namespace jov::ie {

std::recursive_mutex& ExchangeRunLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace jov::ie
