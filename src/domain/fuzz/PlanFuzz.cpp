// libFuzzer entry for opening whole plans. Any input must either be refused
// with an exception derived from std::exception, or open into a plan whose
// objects all pass CheckObject and that saves, opens and saves again to the
// same bytes. Anything else (a crash, a hang, a foreign exception, a broken
// plan, a differing rewrite) is a finding. The corpus test of domain_tests
// calls the same entry.

#include "domain/Project.h"
#include "domain/Registration.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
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

std::unique_ptr<hl::serialization::StateManager> OpenPlanText(const std::string& text)
{
    std::istringstream stream(text);
    const std::unique_ptr<hl::serialization::Snapshot> snapshot
        = hl::serialization::XmlInputArchive(stream).ReadSnapshot(text.size());
    return std::make_unique<hl::serialization::StateManager>(hl::domain::Project::ClassId(), snapshot.get(), false);
}

std::string SavePlanText(const hl::serialization::StateManager& manager)
{
    std::ostringstream stream;
    hl::serialization::XmlOutputArchive archive(stream, "Fuzz", "1.0");
    hl::serialization::WriteArchive(archive,
        std::make_unique<const hl::serialization::Snapshot>(manager.GetHistoryManager().GetFullSnapshot()));
    return stream.str();
}

} // namespace

// Called by libFuzzer only: every refused input logs its throw site, which
// is noise there.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    boost::log::core::get()->set_logging_enabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hl::domain::RegisterDomainClasses();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<hl::serialization::StateManager> manager;
    try {
        manager = OpenPlanText(input);
    } catch (const std::exception&) {
        return 0; // refused with an error: fine
    }

    // An opened plan is one that later code may trust: these throw on a finding.
    manager->GetObjectManager().CheckObjects();
    const std::string saved = SavePlanText(*manager);
    const std::unique_ptr<hl::serialization::StateManager> reopened = OpenPlanText(saved);
    if (SavePlanText(*reopened) != saved) {
        throw std::logic_error("saving a reopened plan changed its bytes");
    }
    return 0;
}
