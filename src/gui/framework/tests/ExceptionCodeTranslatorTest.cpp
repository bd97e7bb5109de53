/*
 * Pins the texts that users see for exceptions of the domain, date, serialization and
 * import/export libraries, and the behaviour of the gui's own exception. Each library has its own
 * exception class and code enum, and ExceptionCodeTranslator::GetString takes the exception
 * object, so it can use details attached to it as well as the code. The expected texts are the
 * English ones, compared word for word in nearly all cases, so a changed wording has to be changed
 * here too.
 */
#include "ShellTestApplication.h"

#include "gui/framework/Exception.h"
#include "gui/framework/ExceptionCodeTranslator.h"

#include "date/Exception.h"
#include "domain/Exception.h"
#include "importexport/Exception.h"
#include "importexport/OstrelExchangeMessages.h"
#include "serialization/Exception.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <memory>
#include <string>
#include <vector>

namespace {

using hl::gui::ExceptionCodeTranslator;

class ExceptionTextTest : public ::testing::Test {
protected:
    // Runs before each test, so the call has to bear being repeated within one process.
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }
};

TEST_F(ExceptionTextTest, CodesReadAsTheirUserTexts)
{
    using hl::domain::ExceptionCode;
    const std::pair<ExceptionCode, const char*> domainCases[] = {
        {ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME, "Start time is later than finish time"},
        {ExceptionCode::NEGATIVE, "Value can't be negative"},
        {ExceptionCode::CENTER_STATION_SMALLER_THAN_BEGIN_STATION, "Center station is less than start station"},
        {ExceptionCode::NEGATIVE_OR_ZERO, "Value must be positive"},
        {ExceptionCode::IS_NULL, "Value can't be empty"},
        {ExceptionCode::CIRCULAR_RESOURCE_GROUP, "Circular resource group"},
    };
    for (const auto& [code, text] : domainCases) {
        EXPECT_EQ(ExceptionCodeTranslator::GetString(hl::domain::Exception(code)), QString::fromLatin1(text));
    }
    // The date library has a code of the same name as the domain's. It is a different type, yet
    // both must read the same to the user.
    EXPECT_EQ(ExceptionCodeTranslator::GetString(hl::date::Exception(hl::date::ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME)),
        "Start time is later than finish time");
    EXPECT_EQ(ExceptionCodeTranslator::GetString(hl::date::Exception(hl::date::ExceptionCode::BAD_DAY_OF_MONTH)),
        "Invalid day of month");
    using SerializationCode = hl::serialization::ExceptionCode;
    // Two different codes share one text: the user isn't told whether the library or a class
    // version was the cause.
    for (const auto code : {SerializationCode::UnsupportedLibraryVersion, SerializationCode::UnsupportedClassVersion}) {
        EXPECT_EQ(ExceptionCodeTranslator::GetString(hl::serialization::Exception(code)), "Unsupported file version");
    }
    EXPECT_EQ(ExceptionCodeTranslator::GetString(hl::serialization::Exception(SerializationCode::Indestructible)),
        "Object is indestructible");
    using ImportExportCode = hl::importexport::ExceptionCode;
    const std::pair<ImportExportCode, const char*> importExportCases[] = {
        {ImportExportCode::UNKNOWN_FORMAT, "Unknown format"},
        {ImportExportCode::INVALID_FILE_VERSION, "Invalid file version"},
        {ImportExportCode::INVALID_CREDENTIALS, "Invalid credentials"},
        {ImportExportCode::NOT_LOGGED_IN, "User is not logged in"},
        {ImportExportCode::ACCOUNT_NOT_SET, "Account has not been set"},
        {ImportExportCode::UNKNOWN_OBJECT, "Unknown object"},
    };
    for (const auto& [code, text] : importExportCases) {
        EXPECT_EQ(ExceptionCodeTranslator::GetString(hl::importexport::Exception(code)), QString::fromLatin1(text));
    }
    // Only the first sentence is pinned; what follows it may change without breaking the test.
    EXPECT_TRUE(ExceptionCodeTranslator::GetString(hl::importexport::Exception(ImportExportCode::NOT_CONFIGURED))
                    .startsWith("The cloud connection is not configured."));
    // A refused sign-on shows the service's reason in place of the generic text.
    EXPECT_EQ(ExceptionCodeTranslator::GetString(
                  hl::importexport::Exception(ImportExportCode::INVALID_CREDENTIALS, "User Account is disabled.")),
        "Sign-on failed: User Account is disabled.");
    EXPECT_EQ(ExceptionCodeTranslator::GetString(
                  hl::importexport::Exception(ImportExportCode::SERVER_ERROR, "Quota exceeded on server.")),
        "Server error: Quota exceeded on server.");
}

TEST_F(ExceptionTextTest, AnExchangeFailureListsWhatTheReaderSaid)
{
    using hl::importexport::ExceptionCode;
    using hl::importexport::OstrelMessagesInfo;
    // The reader's messages travel attached to the exception. They come after the code's own text,
    // each on a line of its own.
    const hl::importexport::Exception refused = hl::importexport::Exception(ExceptionCode::UNKNOWN_FORMAT)
        << OstrelMessagesInfo({"Error: /data/job.oxl is not well-formed XML: mismatched tag (line: 3)"});
    EXPECT_EQ(ExceptionCodeTranslator::GetString(refused),
        "Unknown format\nError: /data/job.oxl is not well-formed XML: mismatched tag (line: 3)");

    // 25 messages are more than the text shows. It lists the first 20 and sums up the rest, here
    // 25 - 20 = 5.
    std::vector<std::string> many;
    for (int i = 1; i <= 25; ++i) {
        many.push_back("Warning: record " + std::to_string(i));
    }
    const QString text = ExceptionCodeTranslator::GetString(
        hl::importexport::Exception(ExceptionCode::EXPORT_ERROR) << OstrelMessagesInfo(many));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[20], "Warning: record 20");
    EXPECT_EQ(lines[21], "... and 5 more");
}

TEST_F(ExceptionTextTest, TheDateRangeTextShowsTheBoundsOnTheUtcClock)
{
    // The bounds are the first second of 2000 and the last second of 2099. The expected text is
    // formatted with the default locale, so the test doesn't depend on one date format. Both times
    // are marked as UTC, because bounds shown in local time would shift with the machine's time
    // zone.
    const QString text =
        ExceptionCodeTranslator::GetString(hl::date::Exception(hl::date::ExceptionCode::DATE_OUT_OF_RANGE));
    const QString earliest =
        QLocale().toString(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC), QLocale::ShortFormat);
    const QString latest =
        QLocale().toString(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59), Qt::UTC), QLocale::ShortFormat);
    EXPECT_EQ(text, QStringLiteral("Date is out of range (must be between %1 and %2)").arg(earliest, latest));
}

TEST_F(ExceptionTextTest, TheGuiExceptionKeepsItsTextOutOfWhat)
{
    const hl::gui::Exception exception(QStringLiteral("File is read-only"));
    EXPECT_EQ(exception.GetMessage(), "File is read-only");
    // Code that catches this as a std::exception and shows what() won't show the user's text; it
    // has to call GetMessage.
    EXPECT_STRNE(exception.what(), "File is read-only");
    // The caller owns the clone, so it goes straight into a unique_ptr.
    const std::unique_ptr<hl::gui::Exception> copy(exception.clone());
    EXPECT_EQ(copy->GetMessage(), "File is read-only");
    // clone and raise work as in QException, where they carry an exception from one thread to
    // another. raise has to throw the gui's own type: if it threw only a base class, the handler
    // below would not match and the message would be lost.
    try {
        copy->raise();
        // Reached only if raise comes back without throwing.
        FAIL() << "raise returned";
    } catch (const hl::gui::Exception& raised) {
        EXPECT_EQ(raised.GetMessage(), "File is read-only");
    }
}

} // namespace
