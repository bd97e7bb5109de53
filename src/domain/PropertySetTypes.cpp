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

HL_TYPED_PROPERTY(, std::list<hl::domain::Object*>);
HL_TYPED_PROPERTY(, std::set<std::string>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::HaulResource const*>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::Material*>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::Object*>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::Task*>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::Object const*>);
HL_TYPED_PROPERTY(, std::unordered_set<std::string>);
HL_STORED_PROPERTY(, std::list<hl::domain::Object*>);
HL_STORED_PROPERTY(, std::set<std::string>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::HaulResource const*>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::Material*>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::Object*>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::Task*>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::Object const*>);
HL_STORED_PROPERTY(, std::unordered_set<std::string>);
