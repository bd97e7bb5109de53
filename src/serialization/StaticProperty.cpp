/*
 * Explicitly instantiates the property code that the header declares extern.
 */
#include "serialization/StaticProperty.h"

#include "serialization/Memento.h"

HL_PROPERTY_TYPE(, bool);
HL_PROPERTY_TYPE(, int);
HL_PROPERTY_TYPE(, double);
HL_PROPERTY_TYPE(, std::string);
