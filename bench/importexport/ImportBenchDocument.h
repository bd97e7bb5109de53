#pragma once

// The import benchmarks' project: a new document with the classes of every
// layer the imports make registered and the presentation settings root.

#include "SampleProject.h"

#include "importexport/Registration.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <memory>

namespace hl::importexport::bench {

inline std::unique_ptr<domain::test::Document> MakeImportBenchDocument()
{
    domain::test::RegisterClasses();
    presentation::RegisterPresentationClasses();
    RegisterImportExportClasses();
    auto document = std::make_unique<domain::test::Document>();
    document->Edit("Settings", [&] {
        serialization::Create<presentation::Settings>(static_cast<domain::Object*>(&document->GetProject()));
    });
    return document;
}

} // namespace hl::importexport::bench
