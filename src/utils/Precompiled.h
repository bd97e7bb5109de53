#pragma once

// Heavy headers shared by most translation units of this layer.
#include <boost/exception/all.hpp>
#include <boost/log/trivial.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
