#include "geometry/Exception.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

namespace hl::geometry {
namespace {

using hl::utils::test::ThrownText;

TEST(GeometryException, MessageIsTheCodeName)
{
    EXPECT_STREQ(Exception(ExceptionCode::INVALID_COORDINATE_SYSTEM_NAME).what(), "INVALID_COORDINATE_SYSTEM_NAME");
    EXPECT_STREQ(Exception(ExceptionCode::UNKNOWN_COORDINATE_SYSTEM).what(), "UNKNOWN_COORDINATE_SYSTEM");
    EXPECT_STREQ(Exception(ExceptionCode::TRANSFORMATION_FAILED).what(), "TRANSFORMATION_FAILED");
    // A value outside the enumeration has no name: the assertion escapes, not a coded exception.
    EXPECT_EQ(ThrownText([] { Exception(static_cast<ExceptionCode>(3)); }), "false");
}

} // namespace
} // namespace hl::geometry
