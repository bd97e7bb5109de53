#pragma once

#include <cstdint>

namespace jov::ie::format_id {

// The number by which drivers, factories and event listeners know a format
// row of the registry. Any id of the table is valid; the names are the ones
// this SDK's own code branches on.
enum FORMAT_ID : std::int32_t {
    FORMAT_OLXML = 178,
    FORMAT_OLXML_ZIP = 179,
    FORMAT_ROAD_SHAPE_MANAGEMENT = 181,
    FORMAT_QUORVANE_JQX = 186,
    FORMAT_OLXML_SETTINGS = 195,
    FORMAT_GVX = 202,
};

} // namespace jov::ie::format_id
