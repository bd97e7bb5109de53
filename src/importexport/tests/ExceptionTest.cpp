#include "importexport/Exception.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

namespace {

using hl::importexport::Exception;
using hl::importexport::ExceptionCode;
using hl::utils::test::ThrownText;

static_assert(hl::utils::NamesCoverRange(ExceptionCode::UNKNOWN_FORMAT, ExceptionCode::UNKNOWN_OBJECT));

TEST(ImportExportException, MessageIsTheCodeNameAndUnknownCodesFail)
{
    EXPECT_STREQ(Exception(ExceptionCode::INVALID_CREDENTIALS).what(), "INVALID_CREDENTIALS");
    EXPECT_EQ(static_cast<int>(ExceptionCode::INVALID_CREDENTIALS), 5);
    EXPECT_EQ(Exception(ExceptionCode::UNKNOWN_OBJECT).GetCode(), ExceptionCode::UNKNOWN_OBJECT);
    for (const int code : {-1, 14}) {
        EXPECT_EQ(ThrownText([code] { Exception::MakeMessage(static_cast<ExceptionCode>(code)); }), "false");
    }
}

} // namespace
