// The shared property code of the plan model's sets and lists (PropertyTypes.h).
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

// The list keeps insertion order and repeated pointers; the sets below hold an element once.
HL_PROPERTY_TYPE(, std::list<hl::domain::Object*>);
HL_PROPERTY_TYPE(, std::set<std::string>);
HL_PROPERTY_TYPE(, std::unordered_set<hl::domain::HaulResource const*>);
HL_PROPERTY_TYPE(, std::unordered_set<hl::domain::Material*>);
HL_PROPERTY_TYPE(, std::unordered_set<hl::domain::Object*>);
HL_PROPERTY_TYPE(, std::unordered_set<hl::domain::Task*>);
// Not covered by the entry for non-const objects: the constness of the pointee makes this a
// different set type, with property code of its own.
HL_PROPERTY_TYPE(, std::unordered_set<hl::domain::Object const*>);
HL_PROPERTY_TYPE(, std::unordered_set<std::string>);
