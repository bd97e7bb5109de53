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

HL_TYPED_PROPERTY(, boost::icl::split_interval_map<double, double, boost::icl::partial_enricher>);
HL_TYPED_PROPERTY(, std::map<boost::uuids::uuid, int>);
HL_TYPED_PROPERTY(, std::map<double, hl::geometry::Point>);
HL_TYPED_PROPERTY(, std::map<std::string, double>);
HL_TYPED_PROPERTY(, std::unordered_map<std::pair<hl::domain::Material*, hl::domain::Material*>, double, boost::hash<std::pair<hl::domain::Material*, hl::domain::Material*>>>);
HL_TYPED_PROPERTY(, std::unordered_map<std::string, std::string>);
HL_TYPED_PROPERTY(, std::unordered_map<std::string, std::vector<hl::domain::Value>>);
HL_STORED_PROPERTY(, boost::icl::split_interval_map<double, double, boost::icl::partial_enricher>);
HL_STORED_PROPERTY(, std::map<boost::uuids::uuid, int>);
HL_STORED_PROPERTY(, std::map<double, hl::geometry::Point>);
HL_STORED_PROPERTY(, std::map<std::string, double>);
HL_STORED_PROPERTY(, std::unordered_map<std::pair<hl::domain::Material*, hl::domain::Material*>, double, boost::hash<std::pair<hl::domain::Material*, hl::domain::Material*>>>);
HL_STORED_PROPERTY(, std::unordered_map<std::string, std::string>);
HL_STORED_PROPERTY(, std::unordered_map<std::string, std::vector<hl::domain::Value>>);
