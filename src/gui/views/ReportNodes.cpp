/*
 * Parses a fixed id on the first call and hands out the same object thereafter.
 */
#include "gui/views/ReportNodes.h"

#include <boost/uuid/string_generator.hpp>

namespace hl::gui {

const boost::uuids::uuid& GetReportsNodeId()
{
    static const boost::uuids::uuid id = boost::uuids::string_generator()("a0f97b89-c6d5-4183-aed0-badfcda7bd8b");
    return id;
}

} // namespace hl::gui
