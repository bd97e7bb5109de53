// libFuzzer entry for schedule interchange XML files: any input is refused
// with an error naming the file, or opens into a plan whose export is
// well-formed and opens again as the same plan (calendars, tasks, links).
// Anything else is a finding. The seed-corpus test of importexport_tests
// runs the same check without a fuzzing compiler.

#include "importexport/fuzz/ScheduleXmlFuzz.h"

#include <boost/log/core.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    boost::log::core::get()->set_logging_enabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hl::importexport::fuzz::CheckScheduleInput(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
