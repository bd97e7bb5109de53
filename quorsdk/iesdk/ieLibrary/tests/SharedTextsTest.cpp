/*
 * Pins the exact spelling of two shared text constants and of a table of sixteen projection
 * parameter names by turning them into plain UTF-16 strings and comparing those.
 */
#include "ieDefinitions/IEDefinitions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Text(const jov_text::CJovStringW& text)
{
    return std::u16string(text.View());
}

TEST(SharedTextsTest, BooleanWordsAreExactAndCaseSensitive)
{
    EXPECT_EQ(Text(jov::ie::BooleanTrueText), u"true");
    EXPECT_EQ(Text(jov::ie::BooleanFalseText), u"false");
    EXPECT_FALSE(jov::ie::BooleanTrueText == jov_text::CJovStringW(u"True"));
    EXPECT_FALSE(jov::ie::BooleanTrueText == jov_text::CJovStringW(u"TRUE"));
}

TEST(SharedTextsTest, ProjectionParameterNamesRunInNumericOrder)
{
    // The literal checks after the loop read indices 9, 10 and 15, so a different count must end
    // the test before they are reached.
    ASSERT_EQ(jov::ie::ProjectionParameterCount, 16);
    for (int i = 0; i < jov::ie::ProjectionParameterCount; ++i) {
        EXPECT_EQ(Text(jov::ie::ProjectionParameterElementNames[i]), u"jov:P" + std::u16string(
            jov_text::CJovStringW(std::to_string(i).c_str(), jov::text_traits::cpUtf8).View())) << i;
    }
    // Alphabetical order would put P10 at index 2, right after P1.
    EXPECT_EQ(Text(jov::ie::ProjectionParameterElementNames[9]), u"jov:P9");
    EXPECT_EQ(Text(jov::ie::ProjectionParameterElementNames[10]), u"jov:P10");
    EXPECT_EQ(Text(jov::ie::ProjectionParameterElementNames[15]), u"jov:P15");
}

} // namespace
