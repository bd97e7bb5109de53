/*
 * Ties each domain class to its class id in the object factory's one instance, in a single pass
 * that a once flag guards. A class left out of the list gets no entry here, so a new persisted
 * class needs its own line.
 */
#include "domain/Registration.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Intersection.h"
#include "domain/Dependency.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "domain/HaulResource.h"
#include "domain/Resource.h"
#include "domain/ActualHaul.h"
#include "domain/Haul.h"
#include "serialization/ObjectFactory.h"

#include <mutex>

namespace hl::domain {

void RegisterDomainClasses()
{
    static std::once_flag once;
    // Callers on other threads wait here until the first has finished the list. If a registration
    // throws, the flag stays unset and the next call starts the list again.
    std::call_once(once, [] {
        auto& factory = serialization::ObjectFactory::GetInstance();
        factory.Register<Object>(Object::ClassId());
        factory.Register<Project>(Project::ClassId());
        factory.Register<Calendar>(Calendar::ClassId());
        factory.Register<Material>(Material::ClassId());
        factory.Register<Location>(Location::ClassId());
        factory.Register<Task>(Task::ClassId());
        factory.Register<Baseline>(Baseline::ClassId());
        factory.Register<Intersection>(Intersection::ClassId());
        factory.Register<UsageBreak>(UsageBreak::ClassId());
        factory.Register<Dependency>(Dependency::ClassId());
        factory.Register<HaulResource>(HaulResource::ClassId());
        factory.Register<Resource>(Resource::ClassId());
        factory.Register<ActualHaul>(ActualHaul::ClassId());
        factory.Register<Haul>(Haul::ClassId());
    });
}

} // namespace hl::domain
