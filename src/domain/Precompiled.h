#pragma once

// Heavy headers shared by most translation units of this layer.
#include "serialization/StateObject.h"
#include "serialization/StaticProperty.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/exception/all.hpp>
#include <boost/uuid/uuid.hpp>

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
