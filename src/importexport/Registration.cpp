#include "importexport/Registration.h"

#include "importexport/CartivoImportSettings.h"
#include "serialization/ObjectFactory.h"

#include <mutex>

namespace hl::importexport {

void RegisterImportExportClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& factory = serialization::ObjectFactory::GetInstance();
        factory.Register<CartivoImportSettings>(CartivoImportSettings::ClassId());
    });
}

} // namespace hl::importexport
