// The shared property code of the plan model's other maps (PropertyTypes.h).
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

// Angle brackets do not shield commas from the preprocessor, so this type reaches the macro in
// several pieces. The enricher trait keeps segments whose value is 0 instead of dropping them.
HL_PROPERTY_TYPE(, boost::icl::split_interval_map<double, double, boost::icl::partial_enricher>);
HL_PROPERTY_TYPE(, std::map<boost::uuids::uuid, int>);
HL_PROPERTY_TYPE(, std::map<double, hl::geometry::Point>);
HL_PROPERTY_TYPE(, std::map<std::string, double>);
// The standard library has no hash for a pair, hence boost::hash as third argument.
HL_PROPERTY_TYPE(, std::unordered_map<std::pair<hl::domain::Material*, hl::domain::Material*>, double, boost::hash<std::pair<hl::domain::Material*, hl::domain::Material*>>>);
HL_PROPERTY_TYPE(, std::unordered_map<std::string, std::string>);
HL_PROPERTY_TYPE(, std::unordered_map<std::string, std::vector<hl::domain::Value>>);
