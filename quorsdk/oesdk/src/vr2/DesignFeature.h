#pragma once

// One feature that a design file holds, as a feature job lists it: where it
// comes from, its design type and filter, and the path that locates it in
// the file.

#include <string>
#include <vector>

namespace jov::cloud::vr2 {

struct DesignFeature
{
    std::u16string sourceName;
    std::u16string designType;
    std::u16string filter;
    std::vector<std::u16string> path;

    bool operator==(const DesignFeature&) const = default;
};

} // namespace jov::cloud::vr2
