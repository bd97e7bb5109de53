#include "utils/Logging.h"

#include "utils/DebuggerOutput.h"

#include <boost/core/null_deleter.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/log/support/date_time.hpp>
#include <boost/log/utility/setup/common_attributes.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <ios>

namespace hl::utils {

namespace {

namespace logging = boost::log;
namespace expr = boost::log::expressions;
namespace sinks = boost::log::sinks;

// Sends formatted records to the debugger's output channel.
class DebuggerBackend : public sinks::basic_formatted_sink_backend<char, sinks::concurrent_feeding> {
public:
    void consume(const logging::record_view&, const string_type& message)
    {
        if (message.empty() || message.back() != '\n') {
            WriteToDebugger(message + "\n");
        } else {
            WriteToDebugger(message);
        }
    }
};

logging::formatter MakeFormatter()
{
    return expr::stream << "[" << expr::format_date_time<boost::posix_time::ptime>("TimeStamp", "%Y-%m-%d %H:%M:%S.%f")
                        << "] [" << logging::trivial::severity << "] " << expr::smessage;
}

} // namespace

void InitLogging(const std::string& path)
{
    auto core = logging::core::get();
    logging::add_common_attributes();

    auto debuggerSink = boost::make_shared<sinks::synchronous_sink<DebuggerBackend>>();
    debuggerSink->set_formatter(MakeFormatter());
    debuggerSink->set_filter([](const logging::attribute_value_set&) { return IsDebuggerAttached(); });
    core->add_sink(debuggerSink);

    if (!path.empty()) {
        // The path is UTF-8; a narrow path would be read in the code page on Windows.
        const std::filesystem::path nativePath(std::u8string(path.begin(), path.end()));
        // Opened now rather than at the first record, so that the previous
        // run's log is gone as soon as logging starts. A file that cannot be
        // opened leaves a failed stream: its records are lost, nothing throws.
        auto file = boost::make_shared<std::ofstream>(nativePath, std::ios_base::out | std::ios_base::trunc);
        auto backend = boost::make_shared<sinks::text_ostream_backend>();
        backend->add_stream(file);
        backend->auto_flush(true);
        backend->set_auto_newline_mode(sinks::auto_newline_mode::insert_if_missing);
        auto fileSink = boost::make_shared<sinks::synchronous_sink<sinks::text_ostream_backend>>(backend);
        fileSink->set_formatter(MakeFormatter());
        core->add_sink(fileSink);
    }
}

void SetLogLevel(LogLevel level)
{
    logging::core::get()->set_filter(logging::trivial::severity >= level);
    detail::lowestLoggedLevel.store(level, std::memory_order_relaxed);
}

bool SetLogLevel(const std::string& name)
{
    static constexpr std::array<std::pair<const char*, LogLevel>, 6> levels{{
        {"trace", LogLevel::trace},
        {"debug", LogLevel::debug},
        {"info", LogLevel::info},
        {"warning", LogLevel::warning},
        {"error", LogLevel::error},
        {"fatal", LogLevel::fatal},
    }};
    for (const auto& [levelName, level] : levels) {
        if (name == levelName) {
            SetLogLevel(level);
            return true;
        }
    }
    return false;
}

} // namespace hl::utils
