/*
 * Checks that a coded exception carries its code and that code's name as its text, that throwing
 * it through HL_THROW keeps its type, and that a number outside the enumeration ends in an
 * assertion.
 */
#include "serialization/Exception.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

using hl::serialization::Exception;
using hl::serialization::ExceptionCode;
using hl::utils::test::ThrownText;

TEST(SerializationException, MessageIsTheCodeName)
{
    const std::pair<ExceptionCode, const char*> cases[] = {
        {ExceptionCode::Indestructible, "Indestructible"},
        {ExceptionCode::InvalidFieldId, "InvalidFieldId"},
        {ExceptionCode::InvalidFieldFormat, "InvalidFieldFormat"},
        {ExceptionCode::UnsupportedLibraryVersion, "UnsupportedLibraryVersion"},
        {ExceptionCode::UnsupportedClassVersion, "UnsupportedClassVersion"},
    };
    for (const auto& [code, name] : cases) {
        const Exception exception(code);
        EXPECT_STREQ(exception.what(), name);
        EXPECT_EQ(exception.GetCode(), code);
    }
    // The number itself is pinned as well, so putting a new enumerator before this one fails here
    // even when the names still match.
    EXPECT_EQ(static_cast<int>(ExceptionCode::InvalidFieldFormat), 2);
}

TEST(SerializationException, ThrownThroughHlThrowKeepsCode)
{
    try {
        HL_THROW(Exception(ExceptionCode::InvalidFieldFormat));
        FAIL() << "not thrown";
    } catch (const std::exception& e) {
        // The handler takes the standard base class, so the cast is what shows that the thrown
        // object is still an Exception with its code.
        const auto* coded = dynamic_cast<const Exception*>(&e);
        ASSERT_NE(coded, nullptr);
        EXPECT_EQ(coded->GetCode(), ExceptionCode::InvalidFieldFormat);
    }
}

TEST(SerializationException, CodeOutsideEnumerationFailsFalse)
{
    // The assertion escapes, not a coded exception: ThrownText lets no other type through.
    EXPECT_EQ(ThrownText([] { Exception(static_cast<ExceptionCode>(5)); }), "false");
}
