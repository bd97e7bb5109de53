#pragma once

// The colour views draw an object with until the user picks one.

#include "serialization/Color.h"

namespace hl::serialization {
class StateObject;
} // namespace hl::serialization

namespace hl::domain {

// Three draws of the program's random numbers give, in this order, the blue,
// the green and the red byte; the alpha byte is 0.
serialization::Color MakeRandomColor();

// Gives the object a random "color" when it has none yet (while an object
// read from a file is validated); a colour it has is kept.
void EnsureColor(serialization::StateObject& object);

} // namespace hl::domain
