#include "presentation/Registration.h"

#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/RouteCriterion.h"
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
        factory.Register<Criterion>(Criterion::ClassId());
        factory.Register<ObjectFilter>(ObjectFilter::ClassId());
        factory.Register<Filter>(Filter::ClassId());
        factory.Register<RouteCriterion>(RouteCriterion::ClassId());
    });
}

} // namespace hl::presentation
