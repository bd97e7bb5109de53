/*
 * Checks what DispatchGuarded does when the callback it runs throws. The program's own exceptions
 * give a log line and a warning box, other standard exceptions a critical box, a user's cancel
 * nothing at all, and anything else passes through to the caller. Where an exception is swallowed
 * on the GUI thread, the guard returns false. The tests read the outcome from a log capture and
 * from the list of shown message boxes.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/Exception.h"

#include "LogCapture.h"

#include "date/Exception.h"
#include "domain/Exception.h"
#include "importexport/Exception.h"
#include "utils/Exception.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Open boxes are looked up across the whole application, so leftovers would spoil the counts. They
// are closed before and after each test, even when an assertion ends the test early.
class DispatchGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hl::gui::test::EnsureShellTestApplication();
        CloseBoxes();
    }
    void TearDown() override { CloseBoxes(); }

    static std::vector<QMessageBox*> OpenBoxes() { return hl::gui::test::GetShownMessageBoxes(); }
    static void CloseBoxes() { hl::gui::test::CloseMessageBoxes(); }
};

TEST_F(DispatchGuardTest, TheProgramsOwnExceptionsBecomeALogLineAndOneBoxThatDoesNotBlock)
{
    // The log line carries the exception's type and, where there is one, its code in brackets; the
    // box shows only the plain message.
    struct Case {
        std::function<void()> raise;
        const char* logLine;
        const char* boxText;
    };
    const Case cases[] = {
        {[] { HL_THROW(hl::domain::Exception(hl::domain::ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME)); },
            "hl::domain::Exception: Start time is later than finish time (BEGIN_TIME_GREATER_THAN_END_TIME)",
            "Start time is later than finish time"},
        {[] { HL_THROW(hl::date::Exception(hl::date::ExceptionCode::INVALID_DATE)); },
            "hl::date::Exception: Invalid date (INVALID_DATE)", "Invalid date"},
        {[] { HL_THROW(hl::importexport::Exception(hl::importexport::ExceptionCode::INVALID_CREDENTIALS)); },
            "hl::importexport::Exception: Invalid credentials (INVALID_CREDENTIALS)", "Invalid credentials"},
        {[] { throw hl::gui::Exception(QStringLiteral("File is in use by another user")); },
            "hl::gui::Exception: File is in use by another user", "File is in use by another user"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.logLine);
        // A fresh capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        hl::serialization::test::LogCapture log;
        // Returns at once: the box is open, not running its own loop.
        const bool result = hl::gui::DispatchGuarded([&test] {
            // This call throws, so the true below is never returned and a false result can only
            // come from the guard.
            test.raise();
            return true;
        });
        EXPECT_FALSE(result);
        EXPECT_NE(log.GetText().find(test.logLine), std::string::npos) << log.GetText();
        const std::vector<QMessageBox*> boxes = OpenBoxes();
        // Must be fatal, since the lines below use the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.front()->text(), QString::fromLatin1(test.boxText));
        EXPECT_EQ(boxes.front()->icon(), QMessageBox::Warning);
        if (&test == &cases[0]) {
            boxes.front()->grab().save(hl::gui::test::GetTestArtifactsFolder() + "/dispatch-warning-box.png");
        }
        // Closed here so that the next case again counts exactly one box.
        CloseBoxes();
    }
}

TEST_F(DispatchGuardTest, ACancelIsSilentAndOtherStandardFailuresAreToldWithoutEndingTheProgram)
{
    hl::serialization::test::LogCapture log;
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as void, not bool.
    EXPECT_FALSE(hl::gui::DispatchGuarded([]() -> bool { throw hl::utils::UserCancelledException(); }));
    EXPECT_EQ(log.GetText().find("Exception"), std::string::npos);
    EXPECT_TRUE(OpenBoxes().empty());

    EXPECT_FALSE(hl::gui::DispatchGuarded([]() -> bool { throw std::runtime_error("Start is missing"); }));
    EXPECT_NE(log.GetText().find("std::exception: Start is missing"), std::string::npos) << log.GetText();
    const std::vector<QMessageBox*> boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->text(), "Start is missing");
    // A standard exception that is not one of the program's own types is shown as critical, not as
    // a warning.
    EXPECT_EQ(boxes.front()->icon(), QMessageBox::Critical);
    CloseBoxes();

    // What is no standard exception goes on to the crash handler.
    EXPECT_THROW(hl::gui::DispatchGuarded([]() -> bool { throw 42; }), int);
    EXPECT_TRUE(OpenBoxes().empty());
    // Without an exception the callback's own result comes back unchanged.
    EXPECT_TRUE(hl::gui::DispatchGuarded([] { return true; }));
}

TEST_F(DispatchGuardTest, OffTheGuiThreadOnlyTheLogLineIsWritten)
{
    hl::serialization::test::LogCapture log;
    std::thread worker([] {
        hl::gui::DispatchGuarded([]() -> bool { throw hl::gui::Exception(QStringLiteral("Timed out")); });
    });
    // Joining first ensures that the worker has finished logging before the text is read, and that
    // a box it might have opened would be seen.
    worker.join();
    EXPECT_NE(log.GetText().find("hl::gui::Exception: Timed out"), std::string::npos);
    EXPECT_TRUE(OpenBoxes().empty());
}

} // namespace
