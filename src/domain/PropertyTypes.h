#pragma once

// The value types of the plan model's properties whose shared property code
// is compiled once (PropertyValueTypes.cpp and the container files beside
// it: Property*Types.cpp) rather than in every source that includes a class declaring them. Task.h
// includes this at its end, so nearly every source of the domain and the
// layers above sees it. A new property type works without an entry here;
// add one when many sources include the class that declares it.
//
// Only headers that Task.h itself includes before its classes may be
// included here: this header is read at the end of Task.h, possibly while a
// header that includes Task.h is still incomplete.

#include "date/Interval.h"
#include "date/WeekDay.h"
#include "domain/DependencyCalendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "domain/Value.h"
#include "domain/TaskHaulConstraint.h"
#include "domain/TaskStatus.h"
#include "geometry/Point.h"
#include "serialization/Color.h"
#include "serialization/StaticProperty.h"

#include <boost/container_hash/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdint>

#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {
class Baseline;
class Calendar;
class Dependency;
// Dependency.h includes Task.h before it defines this.
enum class DependencyType : int;
class Haul;
class HaulResource;
class Intersection;
class Resource;
} // namespace hl::domain

HL_PROPERTY_TYPE(extern, boost::icl::split_interval_map<double, double, boost::icl::partial_enricher>);
HL_TYPED_PROPERTY(extern, boost::uuids::uuid);
HL_PROPERTY_TYPE(extern, hl::date::Date);
HL_PROPERTY_TYPE(extern, hl::date::Interval);
HL_PROPERTY_TYPE(extern, hl::date::TimeDuration);
HL_PROPERTY_TYPE(extern, hl::date::WeekDay);
HL_PROPERTY_TYPE(extern, hl::domain::Baseline*);
HL_PROPERTY_TYPE(extern, hl::domain::Calendar const*);
HL_PROPERTY_TYPE(extern, hl::domain::Calendar*);
HL_PROPERTY_TYPE(extern, hl::domain::DependencyCalendar);
HL_PROPERTY_TYPE(extern, hl::domain::DependencyType);
HL_PROPERTY_TYPE(extern, hl::domain::Location*);
HL_PROPERTY_TYPE(extern, hl::domain::Location::Direction);
HL_TYPED_PROPERTY(extern, hl::domain::MassUsage);
HL_PROPERTY_TYPE(extern, hl::domain::Material const*);
HL_PROPERTY_TYPE(extern, hl::domain::Material*);
HL_PROPERTY_TYPE(extern, hl::domain::Object*);
HL_TYPED_PROPERTY(extern, hl::domain::Quantity);
HL_PROPERTY_TYPE(extern, hl::domain::Task const*);
HL_PROPERTY_TYPE(extern, hl::domain::Task*);
HL_PROPERTY_TYPE(extern, hl::domain::Task::ConstraintType);
HL_PROPERTY_TYPE(extern, hl::domain::Task::Order);
HL_PROPERTY_TYPE(extern, hl::domain::TaskHaulConstraint);
HL_PROPERTY_TYPE(extern, hl::domain::TaskStatus);
HL_PROPERTY_TYPE(extern, hl::geometry::Point);
HL_PROPERTY_TYPE(extern, std::list<hl::domain::Object*>);
HL_PROPERTY_TYPE(extern, std::map<boost::uuids::uuid, int>);
HL_PROPERTY_TYPE(extern, std::map<double, hl::geometry::Point>);
HL_PROPERTY_TYPE(extern, std::map<std::string, double>);
HL_PROPERTY_TYPE(extern, std::optional<double>);
HL_PROPERTY_TYPE(extern, std::optional<int>);
HL_PROPERTY_TYPE(extern, std::set<std::string>);
HL_PROPERTY_TYPE(extern, std::unordered_map<hl::domain::Material const*, double>);
HL_PROPERTY_TYPE(extern, std::unordered_map<hl::domain::Material*, double>);
HL_PROPERTY_TYPE(extern, std::unordered_map<hl::domain::Material*, hl::date::TimeDuration>);
HL_PROPERTY_TYPE(extern, std::unordered_map<hl::domain::Material*, std::pair<double, std::unordered_map<hl::domain::Material*, double>>>);
HL_PROPERTY_TYPE(extern, std::unordered_map<hl::domain::Resource const*, double>);
HL_PROPERTY_TYPE(extern, std::unordered_map<hl::domain::Task const*, std::tuple<hl::date::Date, hl::date::Date, hl::date::TimeDuration>>);
HL_PROPERTY_TYPE(extern, std::unordered_map<std::pair<hl::domain::Material*, hl::domain::Material*>, double, boost::hash<std::pair<hl::domain::Material*, hl::domain::Material*>>>);
HL_PROPERTY_TYPE(extern, std::unordered_set<hl::domain::HaulResource const*>);
HL_PROPERTY_TYPE(extern, std::unordered_set<hl::domain::Material*>);
HL_PROPERTY_TYPE(extern, std::unordered_set<hl::domain::Object*>);
HL_PROPERTY_TYPE(extern, std::unordered_set<hl::domain::Task*>);
HL_TYPED_PROPERTY(extern, std::vector<hl::domain::Dependency*>);
HL_TYPED_PROPERTY(extern, std::vector<hl::domain::Haul*>);
HL_TYPED_PROPERTY(extern, std::vector<hl::domain::Material*>);
HL_PROPERTY_TYPE(extern, std::vector<hl::geometry::Point>);
HL_PROPERTY_TYPE(extern, std::vector<std::pair<hl::domain::Intersection const*, bool>>);
HL_PROPERTY_TYPE(extern, std::vector<std::tuple<double, double, double, hl::date::Date, hl::date::Date>>);
HL_TYPED_PROPERTY(extern, std::vector<std::tuple<hl::domain::Location const*, double, double>>);
HL_PROPERTY_TYPE(extern, hl::serialization::Color);
HL_PROPERTY_TYPE(extern, std::unordered_map<hl::domain::Object const*, bool>);
HL_PROPERTY_TYPE(extern, std::unordered_map<std::string, std::string>);
HL_PROPERTY_TYPE(extern, std::unordered_map<std::string, std::vector<hl::domain::Value>>);
HL_PROPERTY_TYPE(extern, std::unordered_set<hl::domain::Object const*>);
HL_PROPERTY_TYPE(extern, std::unordered_set<std::string>);
HL_PROPERTY_TYPE(extern, hl::domain::Value);
HL_PROPERTY_TYPE(extern, std::vector<hl::domain::Object*>);
HL_PROPERTY_TYPE(extern, std::vector<std::string>);
HL_PROPERTY_TYPE(extern, std::vector<unsigned char>);
HL_TYPED_PROPERTY(extern, hl::domain::Intersection*);
HL_PROPERTY_TYPE(extern, hl::domain::Location const*);
