// The shared property code of the plan model's value, enumeration and
// object-reference types (PropertyTypes.h).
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

HL_TYPED_PROPERTY(, boost::uuids::uuid);
HL_TYPED_PROPERTY(, hl::date::Date);
HL_TYPED_PROPERTY(, hl::date::Interval);
HL_TYPED_PROPERTY(, hl::date::TimeDuration);
HL_TYPED_PROPERTY(, hl::date::WeekDay);
HL_TYPED_PROPERTY(, hl::domain::Baseline*);
HL_TYPED_PROPERTY(, hl::domain::Calendar const*);
HL_TYPED_PROPERTY(, hl::domain::Calendar*);
HL_TYPED_PROPERTY(, hl::domain::DependencyCalendar);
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
HL_TYPED_PROPERTY(, std::optional<double>);
HL_TYPED_PROPERTY(, std::optional<int>);
HL_TYPED_PROPERTY(, hl::serialization::Color);
HL_TYPED_PROPERTY(, hl::domain::Value);
HL_TYPED_PROPERTY(, hl::domain::Intersection*);
HL_TYPED_PROPERTY(, hl::domain::Location const*);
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
HL_STORED_PROPERTY(, std::optional<double>);
HL_STORED_PROPERTY(, std::optional<int>);
HL_STORED_PROPERTY(, hl::serialization::Color);
HL_STORED_PROPERTY(, hl::domain::Value);
HL_STORED_PROPERTY(, hl::domain::Location const*);
