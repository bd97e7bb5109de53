#include "serialization/StaticProperty.h"

#include "serialization/Memento.h"

HL_TYPED_PROPERTY(, bool);
HL_TYPED_PROPERTY(, int);
HL_TYPED_PROPERTY(, double);
HL_TYPED_PROPERTY(, std::string);
HL_STORED_PROPERTY(, bool);
HL_STORED_PROPERTY(, int);
HL_STORED_PROPERTY(, double);
HL_STORED_PROPERTY(, std::string);
