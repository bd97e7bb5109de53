#pragma once

// Heavy headers shared by most translation units of this layer.
#include <boost/exception/all.hpp>
#include <boost/log/trivial.hpp>

#include <ClpSimplex.hpp>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>
