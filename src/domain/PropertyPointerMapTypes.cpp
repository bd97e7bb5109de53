// The shared property code of the plan model's maps keyed by objects (PropertyTypes.h).
#include "domain/PropertyTypes.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Object.h"
#include "domain/Resource.h"
#include "serialization/Memento.h"

// A const and a non-const pointer key make two unrelated map types, so each needs its own entry
// here.
HL_PROPERTY_TYPE(, std::unordered_map<hl::domain::Material const*, double>);
HL_PROPERTY_TYPE(, std::unordered_map<hl::domain::Material*, double>);
HL_PROPERTY_TYPE(, std::unordered_map<hl::domain::Material*, hl::date::TimeDuration>);
// The spelling has to name the same type as the extern entry in PropertyTypes.h. Keys at both
// levels compare by address, so two materials with equal contents remain two keys.
HL_PROPERTY_TYPE(, std::unordered_map<hl::domain::Material*, std::pair<double, std::unordered_map<hl::domain::Material*, double>>>);
HL_PROPERTY_TYPE(, std::unordered_map<hl::domain::Resource const*, double>);
HL_PROPERTY_TYPE(, std::unordered_map<hl::domain::Task const*, std::tuple<hl::date::Date, hl::date::Date, hl::date::TimeDuration>>);
HL_PROPERTY_TYPE(, std::unordered_map<hl::domain::Object const*, bool>);
