#include "geometry/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hl::geometry {
namespace {

TEST(GeometryException, MessageIsTheCodeName)
{
    EXPECT_STREQ(Exception(ExceptionCode::INVALID_COORDINATE_SYSTEM_NAME).what(), "INVALID_COORDINATE_SYSTEM_NAME");
    EXPECT_STREQ(Exception(ExceptionCode::UNKNOWN_COORDINATE_SYSTEM).what(), "UNKNOWN_COORDINATE_SYSTEM");
    EXPECT_STREQ(Exception(ExceptionCode::TRANSFORMATION_FAILED).what(), "TRANSFORMATION_FAILED");
    // A value outside the enumeration has no name: the assertion escapes, not a coded exception.
    try {
        Exception unknown(static_cast<ExceptionCode>(3));
        FAIL() << "constructed";
    } catch (const Exception&) {
        FAIL() << "coded exception escaped";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "false");
    }
}

} // namespace
} // namespace hl::geometry
