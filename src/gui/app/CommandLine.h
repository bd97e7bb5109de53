#pragma once

#include "gui/app/StartupOptions.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace hl::gui {

// The program's command line: the project file to open and the options
// nosettings, maximized, nodialog, seed, noconfirm, noupdate, nolock,
// noautosave and loglevel. The developer tab is switched on by the environment
// variable QUORVANE_DEVELOPER_MODE=1, never by an option.
class CommandLine {
public:
    CommandLine();

    // Parses the application's arguments; on an unknown option or a missing
    // value writes the parser's error and ends the process with a failure.
    void Process(const QCoreApplication& application);
    // False, with the parser's error text, on an unknown option or a
    // missing value.
    bool Parse(const QStringList& arguments);
    QString GetErrorText() const { return m_parser.errorText(); }

    StartupOptions GetStartupOptions() const;
    // The level named by loglevel, when given.
    std::optional<QString> GetLogLevel() const;
    bool ResetsSettings() const;
    bool DisablesAutoSave() const;
    // The seed option read as an unsigned 32-bit decimal (0 when it is not
    // one); without the option a non-deterministic value.
    std::uint32_t GetSeed() const;

    // What acts before any window exists: the log level, the settings reset,
    // auto-save and the random seed.
    void ApplyBeforeWindow() const;

private:
    QCommandLineParser m_parser;
};

// The text as an unsigned 32-bit decimal number, or 0.
std::uint32_t ReadSeed(const QString& text);

} // namespace hl::gui
