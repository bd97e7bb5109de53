#include "presentation/Registration.h"

#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <mutex>

namespace hl::presentation {

void RegisterPresentationClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& factory = serialization::ObjectFactory::GetInstance();
        factory.Register<Settings>(Settings::ClassId());
    });
}

} // namespace hl::presentation
