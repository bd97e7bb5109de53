// Every wire record read from a text and written again: full documents come
// back member for member, and partial ones show which members are written.
// The cases are instantiated beside the records they cover.
#include "JsonTestSupport.h"

#include <gtest/gtest.h>

namespace oesdk_test {

TEST_P(WireRecordTexts, ReadThenWrittenGivesTheExpectedText)
{
    const auto& param = GetParam();
    EXPECT_EQ(param.roundTrip(param.input), param.written.empty() ? param.input : param.written);
}

} // namespace oesdk_test
