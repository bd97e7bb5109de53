/*
 * Generates the typed and the stored property code for a list of value types, with one macro entry
 * per type and kind. The typed entries come first and the stored ones follow, and both pass an
 * empty first argument where PropertyTypes.h passes extern. Each type of the stored block also
 * stands in the typed block, but not the other way round. The includes precede the entries because
 * PropertyTypes.h merely declares several of the classes behind the pointer types.
 */
#include "domain/PropertyTypes.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Object.h"
#include "domain/Resource.h"
#include "serialization/Memento.h"

// The commas inside the angle brackets split this type into several macro arguments, so the macro
// has to put them together again. The same goes for the maps, pairs and tuples below.
HL_TYPED_PROPERTY(, boost::icl::split_interval_map<double, double, boost::icl::partial_enricher>);
// One of seven types with a typed entry but no stored one; the others are MassUsage, Quantity, the
// vectors of Dependency, Haul and Material pointers, and the vector of Location tuples.
// PropertyTypes.h makes the same distinction.
HL_TYPED_PROPERTY(, boost::uuids::uuid);
HL_TYPED_PROPERTY(, hl::date::Date);
HL_TYPED_PROPERTY(, hl::date::Interval);
HL_TYPED_PROPERTY(, hl::date::TimeDuration);
HL_TYPED_PROPERTY(, hl::date::WeekDay);
HL_TYPED_PROPERTY(, hl::domain::Baseline*);
// Pointers to const and to non-const objects are different template arguments, so an entry for one
// does not serve properties of the other.
HL_TYPED_PROPERTY(, hl::domain::Calendar const*);
HL_TYPED_PROPERTY(, hl::domain::Calendar*);
HL_TYPED_PROPERTY(, hl::domain::DependencyCalendar);
// PropertyTypes.h declares this enumeration with int as its base, which makes it a complete type
// of known size even before its enumerators are listed.
HL_TYPED_PROPERTY(, hl::domain::DependencyType);
HL_TYPED_PROPERTY(, hl::domain::Location*);
HL_TYPED_PROPERTY(, hl::domain::Location::Direction);
HL_TYPED_PROPERTY(, hl::domain::MassUsage);
HL_TYPED_PROPERTY(, hl::domain::Material const*);
HL_TYPED_PROPERTY(, hl::domain::Material*);
HL_TYPED_PROPERTY(, hl::domain::Object*);
HL_TYPED_PROPERTY(, hl::domain::Quantity);
HL_TYPED_PROPERTY(, hl::domain::Task const*);
HL_TYPED_PROPERTY(, hl::domain::Task*);
HL_TYPED_PROPERTY(, hl::domain::Task::ConstraintType);
HL_TYPED_PROPERTY(, hl::domain::Task::Order);
HL_TYPED_PROPERTY(, hl::domain::TaskHaulConstraint);
HL_TYPED_PROPERTY(, hl::domain::TaskStatus);
HL_TYPED_PROPERTY(, hl::geometry::Point);
HL_TYPED_PROPERTY(, std::list<hl::domain::Object*>);
HL_TYPED_PROPERTY(, std::map<boost::uuids::uuid, int>);
HL_TYPED_PROPERTY(, std::map<double, hl::geometry::Point>);
HL_TYPED_PROPERTY(, std::map<std::string, double>);
// An empty optional is a state apart from 0, so this type is not interchangeable with a plain
// double.
HL_TYPED_PROPERTY(, std::optional<double>);
HL_TYPED_PROPERTY(, std::optional<int>);
HL_TYPED_PROPERTY(, std::set<std::string>);
HL_TYPED_PROPERTY(, std::unordered_map<hl::domain::Material const*, double>);
HL_TYPED_PROPERTY(, std::unordered_map<hl::domain::Material*, double>);
HL_TYPED_PROPERTY(, std::unordered_map<hl::domain::Material*, hl::date::TimeDuration>);
HL_TYPED_PROPERTY(, std::unordered_map<hl::domain::Material*, std::pair<double, std::unordered_map<hl::domain::Material*, double>>>);
HL_TYPED_PROPERTY(, std::unordered_map<hl::domain::Resource const*, double>);
HL_TYPED_PROPERTY(, std::unordered_map<hl::domain::Task const*, std::tuple<hl::date::Date, hl::date::Date, hl::date::TimeDuration>>);
// The hash is part of the type: a map of the same pair and value with another hash would not match
// this entry.
HL_TYPED_PROPERTY(, std::unordered_map<std::pair<hl::domain::Material*, hl::domain::Material*>, double, boost::hash<std::pair<hl::domain::Material*, hl::domain::Material*>>>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::HaulResource const*>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::Material*>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::Object*>);
HL_TYPED_PROPERTY(, std::unordered_set<hl::domain::Task*>);
HL_TYPED_PROPERTY(, std::vector<hl::domain::Dependency*>);
HL_TYPED_PROPERTY(, std::vector<hl::domain::Haul*>);
HL_TYPED_PROPERTY(, std::vector<hl::domain::Material*>);
HL_TYPED_PROPERTY(, std::vector<hl::geometry::Point>);
HL_TYPED_PROPERTY(, std::vector<std::pair<hl::domain::Intersection const*, bool>>);
HL_TYPED_PROPERTY(, std::vector<std::tuple<double, double, double, hl::date::Date, hl::date::Date>>);
HL_TYPED_PROPERTY(, std::vector<std::tuple<hl::domain::Location const*, double, double>>);
// The stored block starts here. A type that needs both kinds of code has to be listed in both
// blocks, spelled as the same type.
HL_STORED_PROPERTY(, boost::icl::split_interval_map<double, double, boost::icl::partial_enricher>);
HL_STORED_PROPERTY(, hl::date::Date);
HL_STORED_PROPERTY(, hl::date::Interval);
HL_STORED_PROPERTY(, hl::date::TimeDuration);
HL_STORED_PROPERTY(, hl::date::WeekDay);
HL_STORED_PROPERTY(, hl::domain::Baseline*);
HL_STORED_PROPERTY(, hl::domain::Calendar const*);
HL_STORED_PROPERTY(, hl::domain::Calendar*);
HL_STORED_PROPERTY(, hl::domain::DependencyCalendar);
HL_STORED_PROPERTY(, hl::domain::DependencyType);
HL_STORED_PROPERTY(, hl::domain::Location*);
HL_STORED_PROPERTY(, hl::domain::Location::Direction);
HL_STORED_PROPERTY(, hl::domain::Material const*);
HL_STORED_PROPERTY(, hl::domain::Material*);
HL_STORED_PROPERTY(, hl::domain::Object*);
HL_STORED_PROPERTY(, hl::domain::Task const*);
HL_STORED_PROPERTY(, hl::domain::Task*);
HL_STORED_PROPERTY(, hl::domain::Task::ConstraintType);
HL_STORED_PROPERTY(, hl::domain::Task::Order);
HL_STORED_PROPERTY(, hl::domain::TaskHaulConstraint);
HL_STORED_PROPERTY(, hl::domain::TaskStatus);
HL_STORED_PROPERTY(, hl::geometry::Point);
HL_STORED_PROPERTY(, std::list<hl::domain::Object*>);
HL_STORED_PROPERTY(, std::map<boost::uuids::uuid, int>);
HL_STORED_PROPERTY(, std::map<double, hl::geometry::Point>);
HL_STORED_PROPERTY(, std::map<std::string, double>);
HL_STORED_PROPERTY(, std::optional<double>);
HL_STORED_PROPERTY(, std::optional<int>);
HL_STORED_PROPERTY(, std::set<std::string>);
HL_STORED_PROPERTY(, std::unordered_map<hl::domain::Material const*, double>);
HL_STORED_PROPERTY(, std::unordered_map<hl::domain::Material*, double>);
HL_STORED_PROPERTY(, std::unordered_map<hl::domain::Material*, hl::date::TimeDuration>);
HL_STORED_PROPERTY(, std::unordered_map<hl::domain::Material*, std::pair<double, std::unordered_map<hl::domain::Material*, double>>>);
HL_STORED_PROPERTY(, std::unordered_map<hl::domain::Resource const*, double>);
// The key is the address of the task, and the tuple's fields are told apart by position alone, so
// swapping its two dates would compile unnoticed.
HL_STORED_PROPERTY(, std::unordered_map<hl::domain::Task const*, std::tuple<hl::date::Date, hl::date::Date, hl::date::TimeDuration>>);
HL_STORED_PROPERTY(, std::unordered_map<std::pair<hl::domain::Material*, hl::domain::Material*>, double, boost::hash<std::pair<hl::domain::Material*, hl::domain::Material*>>>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::HaulResource const*>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::Material*>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::Object*>);
HL_STORED_PROPERTY(, std::unordered_set<hl::domain::Task*>);
// Of the seven vector types in the typed block, just this one and the two after it have stored
// code as well.
HL_STORED_PROPERTY(, std::vector<hl::geometry::Point>);
HL_STORED_PROPERTY(, std::vector<std::pair<hl::domain::Intersection const*, bool>>);
HL_STORED_PROPERTY(, std::vector<std::tuple<double, double, double, hl::date::Date, hl::date::Date>>);
