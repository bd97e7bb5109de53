/*
 * Declares the program's options, hands the parsed values out in typed form and puts those into
 * effect that have to act before a window exists. The constructor registers the options; Process
 * or Parse has to run next, since the getters read the parser's results. GetStartupOptions
 * collects a record for the caller, while ApplyBeforeWindow itself sets the log level, the
 * settings and the random seed.
 */
#include "gui/app/CommandLine.h"

#include "gui/framework/ApplicationSettings.h"

#include "crash/CrashHandler.h"
#include "utils/Logging.h"
#include "utils/Random.h"

#include <QCoreApplication>

#include <random>

namespace hl::gui {

namespace {

const QString g_optionNoSettings = QStringLiteral("nosettings");
const QString g_optionMaximized = QStringLiteral("maximized");
const QString g_optionNoDialog = QStringLiteral("nodialog");
const QString g_optionSeed = QStringLiteral("seed");
const QString g_optionNoConfirm = QStringLiteral("noconfirm");
const QString g_optionNoUpdate = QStringLiteral("noupdate");
const QString g_optionNoLock = QStringLiteral("nolock");
const QString g_optionNoAutoSave = QStringLiteral("noautosave");
const QString g_optionLogLevel = QStringLiteral("loglevel");

// The macro at the callers only marks a text for extraction; the lookup happens here, under the
// same context. Translators installed after the constructor has run no longer change the help
// texts.
QString TranslateMain(const char* text)
{
    return QCoreApplication::translate("::main", text);
}

} // namespace

CommandLine::CommandLine()
{
    m_parser.addPositionalArgument(QStringLiteral("file"), TranslateMain(QT_TRANSLATE_NOOP("::main", "File to open")));
    m_parser.addOption({g_optionNoSettings, TranslateMain(QT_TRANSLATE_NOOP("::main", "Reset settings"))});
    m_parser.addOption({g_optionMaximized, TranslateMain(QT_TRANSLATE_NOOP("::main", "Start maximized"))});
    m_parser.addOption({g_optionNoDialog, TranslateMain(QT_TRANSLATE_NOOP("::main", "Disable startup dialog"))});
    // The third entry names a value, which makes the parser demand one: --seed 42. Options without
    // it are plain switches.
    m_parser.addOption({g_optionSeed, TranslateMain(QT_TRANSLATE_NOOP("::main", "Random generator seed")),
        TranslateMain(QT_TRANSLATE_NOOP("::main", "seed"))});
    m_parser.addOption(
        {g_optionNoConfirm, TranslateMain(QT_TRANSLATE_NOOP("::main", "Disable close confirmation dialog"))});
    m_parser.addOption({g_optionNoUpdate, TranslateMain(QT_TRANSLATE_NOOP("::main", "Disable update check"))});
    m_parser.addOption({g_optionNoLock, TranslateMain(QT_TRANSLATE_NOOP("::main", "Disable file locking"))});
    m_parser.addOption({g_optionNoAutoSave, TranslateMain(QT_TRANSLATE_NOOP("::main", "Disable auto-save"))});
    m_parser.addOption(
        {g_optionLogLevel, TranslateMain(QT_TRANSLATE_NOOP("::main", "Log level")), QStringLiteral("level")});
}

void CommandLine::Process(const QCoreApplication& application)
{
    m_parser.process(application);
}

bool CommandLine::Parse(const QStringList& arguments)
{
    return m_parser.parse(arguments);
}

StartupOptions CommandLine::GetStartupOptions() const
{
    StartupOptions options;
    const QStringList positional = m_parser.positionalArguments();
    // Further file names are ignored.
    options.file = positional.isEmpty() ? QString() : positional.front();
    options.maximized = m_parser.isSet(g_optionMaximized);
    options.nodialog = m_parser.isSet(g_optionNoDialog);
    options.noconfirm = m_parser.isSet(g_optionNoConfirm);
    options.noupdate = m_parser.isSet(g_optionNoUpdate);
    options.nolock = m_parser.isSet(g_optionNoLock);
    // The developer tab is no user option: developers switch it on in the
    // environment they start the program from.
    options.debug = qEnvironmentVariableIntValue("QUORVANE_DEVELOPER_MODE") != 0;
    return options;
}

std::optional<QString> CommandLine::GetLogLevel() const
{
    if (!m_parser.isSet(g_optionLogLevel)) {
        return std::nullopt;
    }
    // When the option is repeated, the parser returns the last value given.
    return m_parser.value(g_optionLogLevel);
}

bool CommandLine::ResetsSettings() const
{
    return m_parser.isSet(g_optionNoSettings);
}

bool CommandLine::DisablesAutoSave() const
{
    return m_parser.isSet(g_optionNoAutoSave);
}

std::uint32_t CommandLine::GetSeed() const
{
    if (m_parser.isSet(g_optionSeed)) {
        return ReadSeed(m_parser.value(g_optionSeed));
    }
    return std::random_device()();
}

void CommandLine::ApplyBeforeWindow() const
{
    // True for debug, trace and an unknown name; the default level info leaves it false.
    bool debugRecords = false;
    if (const std::optional<QString> level = GetLogLevel()) {
        HL_LOG(info) << "Log level: " << level->toStdString();
        debugRecords = *level == QLatin1String("debug") || *level == QLatin1String("trace");
        if (!utils::SetLogLevel(level->toStdString())) {
            // Every record passes then, so nothing is lost to a typing error.
            HL_LOG(error) << "Unknown log level";
            debugRecords = true;
        }
    } else {
        utils::SetLogLevel(utils::LogLevel::info);
    }
    // Crash reports write past the logging core, so they learn the level here.
    crash::CrashHandler::SetDebugLines(debugRecords);
    // The reset comes before auto-save is switched off, so that it can't undo that option.
    if (ResetsSettings()) {
        ResetApplicationSettings(GetApplicationSettings());
    }
    if (DisablesAutoSave()) {
        // Remembered: the record is written back when the main window closes.
        GetApplicationSettings().autoSave = false;
    }
    // Fetched once: without the option each call of GetSeed draws another number, and the one
    // logged has to be the one set.
    const std::uint32_t seed = GetSeed();
    // Logged, so that a run can be repeated with its numbers.
    HL_LOG(debug) << "Random seed: " << seed;
    utils::SetRandomSeed(seed);
}

std::uint32_t ReadSeed(const QString& text)
{
    bool isNumber = false;
    // Base 10 takes no prefix, and a number past 32 bits fails: 42 gives 42, while 0x10,
    // 4294967296 and an empty text give 0. A bad seed thus becomes a fixed value, not a random
    // one.
    const uint value = text.toUInt(&isNumber, 10);
    return isNumber ? value : 0;
}

} // namespace hl::gui
