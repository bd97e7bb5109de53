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

// The macro has to be the one PropertyTypes.h uses for the type: typed entries there need typed
// entries here, as for MassUsage, Quantity and Intersection pointers below.
HL_TYPED_PROPERTY(, boost::uuids::uuid);
HL_PROPERTY_TYPE(, hl::date::Date);
HL_PROPERTY_TYPE(, hl::date::Interval);
HL_PROPERTY_TYPE(, hl::date::TimeDuration);
HL_PROPERTY_TYPE(, hl::date::WeekDay);
// The header merely declares this class; the include of Baseline.h above supplies its definition
// before the code is generated.
HL_PROPERTY_TYPE(, hl::domain::Baseline*);
HL_PROPERTY_TYPE(, hl::domain::Calendar const*);
HL_PROPERTY_TYPE(, hl::domain::Calendar*);
HL_PROPERTY_TYPE(, hl::domain::DependencyCalendar);
// Dependency.h is included above, so the enumerators are known here and not just the int base that
// PropertyTypes.h declares.
HL_PROPERTY_TYPE(, hl::domain::DependencyType);
HL_PROPERTY_TYPE(, hl::domain::Location*);
HL_PROPERTY_TYPE(, hl::domain::Location::Direction);
HL_TYPED_PROPERTY(, hl::domain::MassUsage);
HL_PROPERTY_TYPE(, hl::domain::Material const*);
HL_PROPERTY_TYPE(, hl::domain::Material*);
HL_PROPERTY_TYPE(, hl::domain::Object*);
HL_TYPED_PROPERTY(, hl::domain::Quantity);
HL_PROPERTY_TYPE(, hl::domain::Task const*);
HL_PROPERTY_TYPE(, hl::domain::Task*);
HL_PROPERTY_TYPE(, hl::domain::Task::ConstraintType);
HL_PROPERTY_TYPE(, hl::domain::Task::Order);
HL_PROPERTY_TYPE(, hl::domain::TaskHaulConstraint);
HL_PROPERTY_TYPE(, hl::domain::TaskStatus);
HL_PROPERTY_TYPE(, hl::geometry::Point);
// Empty and 0 are different values of this type, as they are for the optional int.
HL_PROPERTY_TYPE(, std::optional<double>);
HL_PROPERTY_TYPE(, std::optional<int>);
HL_PROPERTY_TYPE(, hl::serialization::Color);
HL_PROPERTY_TYPE(, hl::domain::Value);
HL_TYPED_PROPERTY(, hl::domain::Intersection*);
HL_PROPERTY_TYPE(, hl::domain::Location const*);
