#pragma once

// Imports one exchange XML file per benchmark iteration into a new data
// container; the throughput is the file's bytes.

#include "importer/OstrelXmlImporter.h"

#include "ieObjects/IEData.h"

#include <benchmark/benchmark.h>

#include <filesystem>

inline void RunOstrelImportLoop(benchmark::State& state, const std::filesystem::path& path)
{
    const jov_text::CJovStringW wide(path.string().c_str(), jov::text_traits::cpUtf8);
    for (auto _ : state) {
        jov::ie::DexData data;
        jov::ie::OstrelXmlImporter importer(&data, wide, nullptr);
        if (importer.Import() != 42) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}
