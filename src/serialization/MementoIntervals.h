#pragma once

// Storing and restoring the interval containers through a memento. Kept
// apart from Memento.h so that only the users pay for the interval headers.
// An interval set is a list of (lower, upper) pairs, a split interval map a
// list of (lower, upper, value) triples; both are read back as right-open
// intervals.

#include "serialization/Memento.h"

#include <boost/icl/interval_set.hpp>
#include <boost/icl/split_interval_map.hpp>

#include <string>

namespace hl::serialization {

void StoreCustomField(Memento& memento, const std::string& id, const boost::icl::interval_set<int>& value);
bool RestoreCustomField(const Memento& memento, const std::string& id, boost::icl::interval_set<int>& value);

void StoreCustomField(
    Memento& memento, const std::string& id, const boost::icl::split_interval_map<double, double>& value);
// Overlapping stored intervals add up; the map is untouched when the field is absent.
bool RestoreCustomField(
    const Memento& memento, const std::string& id, boost::icl::split_interval_map<double, double>& value);

} // namespace hl::serialization
