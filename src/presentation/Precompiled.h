#pragma once

// Heavy headers shared by most translation units of this layer.
#include "domain/Object.h"
#include "domain/Project.h"
#include "serialization/StateObject.h"
#include "serialization/StaticProperty.h"

#include <boost/uuid/uuid.hpp>

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
