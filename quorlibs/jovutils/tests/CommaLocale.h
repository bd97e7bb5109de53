#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace jov::test {

// The toolkit sets LC_NUMERIC from the environment; exchange texts must not
// follow it. The test switches to a locale of its own whose decimal point is
// a comma, compiled into a temporary folder once per run.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
#ifndef _WIN32
        static jov::test::TempFolder folder;
        [[maybe_unused]] static const bool built = [] {
            jov::test::WriteAll(folder.Path() / "numbers.src",
                                "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n");
            const std::string command = "localedef -c -i '" + (folder.Path() / "numbers.src").string() +
                                        "' -f ANSI_X3.4-1968 '" + (folder.Path() / "decimal_comma").string() +
                                        "' >/dev/null 2>&1";
            // localedef warns about the categories left out and says so in
            // its exit code; whether the locale is usable shows below.
            [[maybe_unused]] const int result = std::system(command.c_str());
            return true;
        }();
        const char* locPath = std::getenv("LOCPATH");
        m_previousLocPath = locPath ? std::optional<std::string>(locPath) : std::nullopt;
        setenv("LOCPATH", folder.Path().c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "decimal_comma") && *std::localeconv()->decimal_point == ',')
            return;
#else
        if (std::setlocale(LC_NUMERIC, "German") && *std::localeconv()->decimal_point == ',')
            return;
#endif
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    }
    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
#ifndef _WIN32
        if (m_previousLocPath)
            setenv("LOCPATH", m_previousLocPath->c_str(), 1);
        else
            unsetenv("LOCPATH");
#endif
    }

private:
    std::string m_previous;
    std::optional<std::string> m_previousLocPath;
};

} // namespace jov::test
