#include "jov_traits.h"

#include "jovsys/jov_logging.h"

namespace jov {

XmlTagId RequireTagId(std::optional<XmlTagId> id)
{
    if (!id) {
        jov_logging::ThrowError("jov_traits", __LINE__, "");
    }
    return *id;
}

} // namespace jov
