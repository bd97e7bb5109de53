/*
 * Throws through HL_ASSERT, HL_THROW and HL_THROW_MESSAGE and inspects what arrives: the standard
 * exception type, its text, and the throw site and stack trace attached through Boost.Exception.
 * TestException and CheckPositive are the small throwers that the tests share.
 */
#include "utils/Exception.h"
#include "utils/tests/ThrownText.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using hl::utils::test::ThrownText;

enum class TestCode { First = 0, Second = 1 };

// The base class takes the derived one as a template argument and its constructor receives just
// the code; the text that what() returns comes from MakeMessage.
class TestException : public hl::utils::BaseException<TestException, TestCode> {
public:
    explicit TestException(TestCode code)
        : BaseException(code)
    {
    }
    static std::string MakeMessage(TestCode code)
    {
        switch (code) {
        case TestCode::First: return "First";
        case TestCode::Second: return "Second";
        }
        // Both enumerators return above, so only a value cast from outside the enumeration gets
        // here. The condition's text, "false", is then the message of the assertion.
        HL_ASSERT(false);
    }
};

int CheckPositive(int x)
{
    HL_ASSERT(x > 0);
    return x;
}

} // namespace

TEST(Exception, FailedAssertThrowsRuntimeErrorWithConditionText)
{
    EXPECT_EQ(CheckPositive(3), 3);
    try {
        CheckPositive(0);
        // FAIL records the failure and returns from the test; it throws nothing that the handler
        // below could catch.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "x > 0");
        // std::runtime_error and boost::exception are unrelated types, so this is a cross-cast: it
        // succeeds only if the thrown object derives from both.
        const auto* boostException = dynamic_cast<const boost::exception*>(&e);
        ASSERT_NE(boostException, nullptr);
        const auto* function = boost::get_error_info<boost::throw_function>(*boostException);
        const auto* file = boost::get_error_info<boost::throw_file>(*boostException);
        const auto* line = boost::get_error_info<boost::throw_line>(*boostException);
        // get_error_info returns null for information that was never attached, so the pointers are
        // checked before they are dereferenced below.
        ASSERT_TRUE(function && file && line);
        EXPECT_NE(std::string(*function).find("CheckPositive"), std::string::npos);
        EXPECT_NE(std::string(*file).find("ExceptionTest.cpp"), std::string::npos);
        // This is the position in this file of the assertion within CheckPositive; adding or
        // removing lines above that assertion changes it.
        EXPECT_EQ(*line, 34);
        EXPECT_TRUE(hl::utils::HasStacktrace(*boostException));
        EXPECT_FALSE(hl::utils::GetStacktraceText(*boostException).empty());
    }
}

TEST(Exception, CodedExceptionCarriesCodeAndName)
{
    try {
        HL_THROW(TestException(TestCode::Second));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Second");
        // Caught by its standard base, the exception must still have its full type, or the code
        // would be lost.
        const auto* coded = dynamic_cast<const TestException*>(&e);
        ASSERT_NE(coded, nullptr);
        EXPECT_EQ(coded->GetCode(), TestCode::Second);
        EXPECT_TRUE(hl::utils::HasStacktrace(*coded));
    }
}

TEST(Exception, CodeOutsideEnumerationRaisesAssertionInstead)
{
    // The assertion escapes, not a coded exception: ThrownText lets no other type through.
    EXPECT_EQ(ThrownText([] { TestException(static_cast<TestCode>(5)); }), "false");
}

TEST(Exception, UserCancelledCarriesThrowSite)
{
    try {
        HL_THROW(hl::utils::UserCancelledException());
    } catch (const hl::utils::UserCancelledException& e) {
        const auto* boostException = dynamic_cast<const boost::exception*>(&e);
        ASSERT_NE(boostException, nullptr);
        EXPECT_NE(boost::get_error_info<boost::throw_line>(*boostException), nullptr);
        EXPECT_TRUE(hl::utils::HasStacktrace(*boostException));
    }
}

TEST(Exception, ExplicitMessageAndOtherStandardTypes)
{
    // The macro must keep the type it is given: a handler for std::range_error still matches.
    EXPECT_THROW(HL_THROW(std::range_error("key not in cache")), std::range_error);
    try {
        HL_THROW_MESSAGE("ToString failed");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ToString failed");
    }
}
