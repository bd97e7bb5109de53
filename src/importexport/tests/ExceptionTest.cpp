/*
 * Checks that the exception's message is the name of its enumerator, that the codes run from 0 to
 * 14 with a distinct name each, and that a copy still carries what the throw macro attached. The
 * names and numbers are written out by hand, so a new or reordered code has to be entered here as
 * well.
 */
#include "importexport/Exception.h"
#include "utils/tests/ThrownText.h"

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using hl::importexport::Exception;
using hl::importexport::ExceptionCode;
using hl::utils::test::ThrownText;

// Evaluated at compile time, so a mismatch stops the build instead of failing a test.
static_assert(hl::utils::NamesCoverRange(ExceptionCode::UNKNOWN_FORMAT, ExceptionCode::NOT_CONFIGURED));

TEST(ImportExportException, MessageIsTheCodeNameAndUnknownCodesFail)
{
    EXPECT_STREQ(Exception(ExceptionCode::INVALID_CREDENTIALS).what(), "INVALID_CREDENTIALS");
    EXPECT_EQ(static_cast<int>(ExceptionCode::INVALID_CREDENTIALS), 5);
    EXPECT_EQ(Exception(ExceptionCode::UNKNOWN_OBJECT).GetCode(), ExceptionCode::UNKNOWN_OBJECT);
    // The nearest values on either side of the valid range 0 to 14.
    for (const int code : {-1, 15}) {
        EXPECT_EQ(ThrownText([code] { Exception::MakeMessage(static_cast<ExceptionCode>(code)); }), "false");
    }
}

TEST(ImportExportException, EveryCodeIsNamedByItsEnumerator)
{
    const char* const names[] = {"UNKNOWN_FORMAT", "INVALID_STATION_COLUMN", "INVALID_STATION_SPAN",
        "INVALID_FILE_VERSION", "EXPORT_ERROR", "INVALID_CREDENTIALS", "NOT_LOGGED_IN", "CANNOT_SET_ACCOUNT",
        "ACCOUNT_NOT_SET", "CANNOT_SET_SITE", "SITE_NOT_SET", "SERVER_ERROR", "INVALID_ID", "UNKNOWN_OBJECT",
        "NOT_CONFIGURED"};
    std::set<std::string> distinct;
    for (int code = 0; code < 15; ++code) {
        const std::string message = Exception::MakeMessage(static_cast<ExceptionCode>(code));
        EXPECT_EQ(message, names[code]) << code;
        distinct.insert(message);
    }
    // The set drops duplicates, so 15 entries mean that no two codes share a name.
    EXPECT_EQ(distinct.size(), 15u);
}

TEST(ImportExportException, ACopyKeepsCodeMessageAndThrowSite)
{
    int line = 0;
    try {
        // The throw has to stay directly below this assignment, because the line recorded by the
        // macro is compared with this one plus one.
        line = __LINE__ + 1;
        HL_THROW(Exception(ExceptionCode::SITE_NOT_SET));
    } catch (const Exception& caught) {
        const Exception copy(caught);
        EXPECT_EQ(copy.GetCode(), ExceptionCode::SITE_NOT_SET);
        EXPECT_STREQ(copy.what(), "SITE_NOT_SET");
        const int* thrownLine = boost::get_error_info<boost::throw_line>(copy);
        const char* const* thrownFile = boost::get_error_info<boost::throw_file>(copy);
        ASSERT_NE(thrownLine, nullptr);
        ASSERT_NE(thrownFile, nullptr);
        EXPECT_EQ(*thrownLine, line);
        EXPECT_NE(std::string(*thrownFile).find("ExceptionTest.cpp"), std::string::npos);
        EXPECT_NE(boost::get_error_info<boost::throw_function>(copy), nullptr);
        EXPECT_TRUE(hl::utils::HasStacktrace(copy));
    }
}

} // namespace
