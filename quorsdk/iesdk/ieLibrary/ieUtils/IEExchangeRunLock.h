#pragma once

// The SDK's event collector, the writers' and parsers' current loggers and
// the cancel flag are process-wide: export and import runs hold this lock
// for their whole run, so runs on different threads follow one another.

#include <mutex>

namespace jov::ie {

std::recursive_mutex& ExchangeRunLock();

} // namespace jov::ie
