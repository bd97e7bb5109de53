#pragma once

// What the cloud exchange tests share: the classes of a project with import
// settings registered once.

#include "SampleProject.h"
#include "importexport/CartivoImportSettings.h"
#include "serialization/ObjectFactory.h"

namespace hl::importexport::test {

inline void RegisterCloudTestClasses()
{
    domain::test::RegisterClasses();
    auto& factory = serialization::ObjectFactory::GetInstance();
    if (!factory.IsRegistered(CartivoImportSettings::ClassId())) {
        factory.Register<CartivoImportSettings>(CartivoImportSettings::ClassId());
    }
}

} // namespace hl::importexport::test
