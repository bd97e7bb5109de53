// libFuzzer entry for exchange documents. An even first byte makes the rest
// a plain document (".oxl"), an odd one a zipped package (".oxlzip"). The
// document must either be refused with a std::exception or imported into a
// new project whose objects all pass CheckObject; either way the reader may
// leave nothing in its folder or beside it. An imported project exported
// again must import into another new project that exports to the same
// bytes (as a plain document): every number it writes reads back as a
// double that it writes the same way again, so no tolerance is needed.
// Anything else (a crash, a hang, a foreign exception, a file left behind, a
// differing export) is a finding. The corpus test of importexport_tests
// calls the same entry.

#include "ImportFuzzSupport.h"

#include "importexport/OstrelXmlExporter.h"
#include "importexport/OstrelXmlImporter.h"
#include "serialization/ObjectManager.h"

#include <boost/log/core.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

using hl::importexport::fuzz::FuzzFolder;
using hl::importexport::fuzz::FuzzProject;

void Import(FuzzProject& target, const std::filesystem::path& file)
{
    const hl::importexport::OstrelXmlImporter importer({file.string()});
    hl::serialization::Transaction transaction(target.Manager().GetTransactionManager());
    importer.Run(target.Project(), "m");
    transaction.Commit("Import");
}

std::string Export(FuzzProject& source, const std::filesystem::path& file)
{
    hl::importexport::OstrelXmlExporter(source.Project(), "Fuzz").Export(file.string());
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where two exports part, with the text around it in each.
std::string FirstDifference(const std::string& first, const std::string& second)
{
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first - first.begin());
    const std::size_t from = at > 80 ? at - 80 : 0;
    return "at byte " + std::to_string(at) + ": \"" + first.substr(from, at - from + 80) + "\" against \""
        + second.substr(from, at - from + 80) + "\"";
}

} // namespace

int FuzzExchangeXml(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool package = data[0] % 2 == 1;
    const std::string extension = package ? ".oxlzip" : ".oxl";
    const FuzzFolder folder(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "input" + extension);
    FuzzProject target;
    try {
        Import(target, folder.File());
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
    Import(again, folder.Root() / "out" / "first.oxl");
    if (const std::string second = Export(again, folder.Root() / "out" / "second.oxl"); second != exported) {
        throw std::logic_error(
            "an imported document exported and imported again exports differently " + FirstDifference(exported, second));
    }
    return 0;
}

#ifdef HL_FUZZ_TARGET
HL_IMPORT_FUZZ_ENTRY(FuzzExchangeXml)
#endif
