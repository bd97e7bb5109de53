#pragma once

// What the cloud exchange tests share: the classes of a project with import
// settings registered once.

#include "SampleProject.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/Registration.h"

namespace hl::importexport::test {

inline void RegisterCloudTestClasses()
{
    domain::test::RegisterClasses();
    RegisterImportExportClasses();
}

} // namespace hl::importexport::test
