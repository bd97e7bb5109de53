// The shared property code of the plan model's vectors (PropertyTypes.h).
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

// Typed entry to match the header, as for the vectors of Haul and Material pointers and of
// Location tuples. The vectors hold plain pointers and therefore do not own the objects.
HL_TYPED_PROPERTY(, std::vector<hl::domain::Dependency*>);
HL_TYPED_PROPERTY(, std::vector<hl::domain::Haul*>);
HL_TYPED_PROPERTY(, std::vector<hl::domain::Material*>);
HL_PROPERTY_TYPE(, std::vector<hl::geometry::Point>);
HL_PROPERTY_TYPE(, std::vector<std::pair<hl::domain::Intersection const*, bool>>);
// The tuple's parts have no names, so their order is the only thing that tells the three numbers
// and the two dates apart.
HL_PROPERTY_TYPE(, std::vector<std::tuple<double, double, double, hl::date::Date, hl::date::Date>>);
HL_TYPED_PROPERTY(, std::vector<std::tuple<hl::domain::Location const*, double, double>>);
HL_PROPERTY_TYPE(, std::vector<hl::domain::Object*>);
HL_PROPERTY_TYPE(, std::vector<std::string>);
HL_PROPERTY_TYPE(, std::vector<unsigned char>);
