// libFuzzer entry for the project file reader. Any input must end in an
// exception derived from std::exception or in a snapshot; a snapshot that
// writes must read back and write again to the same bytes. Anything else
// (a crash, a hang, a foreign exception, a differing rewrite) is a finding.
// The corpus test of serialization_tests calls the same entry.

#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"

#include <boost/log/core.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string WriteXml(const hl::serialization::Snapshot& snapshot)
{
    std::ostringstream stream;
    // Inputs name arbitrary class ids; any valid element name serves.
    hl::serialization::XmlOutputArchive archive(
        stream, "Fuzz", "1.0", [](const boost::uuids::uuid&) { return std::string("hl::fuzz::Object"); });
    hl::serialization::WriteArchive(archive, std::make_unique<const hl::serialization::Snapshot>(snapshot));
    return stream.str();
}

std::unique_ptr<hl::serialization::Snapshot> ReadXml(const std::string& text)
{
    std::istringstream stream(text);
    return hl::serialization::XmlInputArchive(stream).ReadSnapshot(text.size());
}

} // namespace

// Called by libFuzzer only: every rejected input logs its throw site, which
// is noise there.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    boost::log::core::get()->set_logging_enabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<hl::serialization::Snapshot> snapshot;
    try {
        snapshot = ReadXml(input);
    } catch (const std::exception&) {
        return 0; // refused with an error: fine
    }

    std::string written;
    try {
        written = WriteXml(*snapshot);
    } catch (const std::exception&) {
        return 0; // a state the writer refuses to put into a file
    }
    // What the writer accepted must come back: these throw on a finding.
    const std::string rewritten = WriteXml(*ReadXml(written));
    if (rewritten != written) {
        throw std::logic_error("rewriting a read archive changed its bytes");
    }
    return 0;
}
