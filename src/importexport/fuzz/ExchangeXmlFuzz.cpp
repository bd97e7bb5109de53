// libFuzzer entry for exchange documents. An even first byte makes the rest
// a plain document (".oxl"), an odd one a zipped package (".oxlzip"); its
// second bit imports into projects measured in feet instead of metres. The
// document must either be refused with a std::exception or imported into a
// new project whose objects all pass CheckObject; either way the reader may
// leave nothing in its folder or beside it. An imported project exported
// again must import into another new project that exports to the same
// bytes (as a plain document), but for what the written decimals cannot
// carry: line lengths between stations written with six decimals, and in
// feet the conversion to and from metres (see ExchangeExportDifference).
// Anything else (a crash, a hang, a foreign exception, a file left behind, a
// differing export) is a finding. The corpus test of importexport_tests
// calls the same entry.

#include "ExchangeExportDifference.h"
#include "ImportFuzzSupport.h"

#include "importexport/OstrelXmlExporter.h"
#include "importexport/OstrelXmlImporter.h"
#include "serialization/ObjectManager.h"

#include <boost/log/core.hpp>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

using hl::importexport::fuzz::FuzzFolder;
using hl::importexport::fuzz::FuzzProject;

void Import(FuzzProject& target, const std::filesystem::path& file, const std::string& lengthUnit)
{
    const hl::importexport::OstrelXmlImporter importer({file.string()});
    hl::serialization::Transaction transaction(target.Manager().GetTransactionManager());
    target.Project().SetProperty("lengthUnit", lengthUnit);
    importer.Run(target.Project(), lengthUnit);
    transaction.Commit("Import");
}

std::string Export(FuzzProject& source, const std::filesystem::path& file)
{
    hl::importexport::OstrelXmlExporter(source.Project(), "Fuzz").Export(file.string());
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int FuzzExchangeXml(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool package = data[0] % 2 == 1;
    const std::string lengthUnit = data[0] & 2 ? "ft" : "m";
    const std::string extension = package ? ".oxlzip" : ".oxl";
    const FuzzFolder folder(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "input" + extension);
    FuzzProject target;
    try {
        Import(target, folder.File(), lengthUnit);
    } catch (const std::exception&) {
        folder.CheckNothingWrittenElsewhere();
        return 0;
    }
    folder.CheckNothingWrittenElsewhere();
    target.Manager().GetObjectManager().CheckObjects();

    // Plain documents: a package's bytes also carry the time it was zipped.
    std::filesystem::create_directories(folder.Root() / "out");
    const std::string exported = Export(target, folder.Root() / "out" / "first.oxl");
    FuzzProject again;
    Import(again, folder.Root() / "out" / "first.oxl", lengthUnit);
    const std::string second = Export(again, folder.Root() / "out" / "second.oxl");
    if (const auto difference = hl::importexport::fuzz::ExchangeExportDifference(exported, second, lengthUnit != "m")) {
        throw std::logic_error("an imported document exported and imported again exports differently " + *difference);
    }
    return 0;
}

#ifdef HL_FUZZ_TARGET
HL_IMPORT_FUZZ_ENTRY(FuzzExchangeXml)
#endif
