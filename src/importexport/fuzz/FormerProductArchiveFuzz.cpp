// libFuzzer entry for the former product's project files (".hl5"). A file
// must either be refused with a std::exception or converted into a project
// whose objects all pass CheckObject and that saves, opens and saves again
// to the same bytes; the reader may leave nothing in its folder or beside
// it. Anything else (a crash, a hang, a foreign exception, a broken project,
// a differing rewrite, a file left behind) is a finding. The corpus test of
// importexport_tests calls the same entry.

#include "ImportFuzzSupport.h"

#include "importexport/HauloraInputArchive.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"

#include <boost/log/core.hpp>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string SaveProjectText(const hl::serialization::StateManager& manager)
{
    std::ostringstream stream;
    hl::serialization::XmlOutputArchive archive(stream, "Fuzz", "1.0");
    hl::serialization::WriteArchive(archive,
        std::make_unique<const hl::serialization::Snapshot>(manager.GetHistoryManager().GetFullSnapshot()));
    return stream.str();
}

std::string ReopenAndSave(const std::string& text)
{
    std::istringstream stream(text);
    const std::unique_ptr<hl::serialization::Snapshot> snapshot
        = hl::serialization::XmlInputArchive(stream).ReadSnapshot(text.size());
    const hl::serialization::StateManager manager(hl::domain::Project::ClassId(), snapshot.get(), false);
    return SaveProjectText(manager);
}

} // namespace

int FuzzFormerProductArchive(const std::uint8_t* data, std::size_t size)
{
    using hl::importexport::fuzz::FuzzFolder;
    const FuzzFolder folder(std::string_view(reinterpret_cast<const char*>(data), size), "input.hl5");
    const std::unique_ptr<hl::serialization::StateManager> manager = hl::importexport::fuzz::MakeFuzzManager();
    {
        hl::importexport::HauloraInputArchive archive(folder.File().string());
        hl::serialization::Transaction transaction(manager->GetTransactionManager());
        try {
            archive.Import(*manager, nullptr);
        } catch (const std::exception&) {
            folder.CheckNothingWrittenElsewhere();
            return 0;
        }
        transaction.Commit("Open");
    }
    folder.CheckNothingWrittenElsewhere();
    manager->GetObjectManager().CheckObjects();
    const std::string saved = SaveProjectText(*manager);
    const std::string reopened = ReopenAndSave(saved);
    if (ReopenAndSave(reopened) != reopened) {
        throw std::logic_error("saving a reopened converted project changed its bytes");
    }
    return 0;
}

#ifdef HL_FUZZ_TARGET
HL_IMPORT_FUZZ_ENTRY(FuzzFormerProductArchive)
#endif
