/*
 * Registers a synchronous Boost.Log sink that writes bare message text into a string stream: the
 * constructor adds it to the logging core, the destructor takes it out, and GetText flushes and
 * reads the stream in between.
 */
#include "LogCapture.h"

#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/make_shared.hpp>

#include <sstream>

namespace hl::serialization::test {

struct LogCapture::Sink {
    using Frontend = boost::log::sinks::synchronous_sink<boost::log::sinks::text_ostream_backend>;

    boost::shared_ptr<std::ostringstream> stream = boost::make_shared<std::ostringstream>();
    boost::shared_ptr<Frontend> frontend = boost::make_shared<Frontend>();
};

LogCapture::LogCapture()
    : m_sink(std::make_unique<Sink>())
{
    m_sink->frontend->locked_backend()->add_stream(m_sink->stream);
    m_sink->frontend->set_formatter(boost::log::expressions::stream << boost::log::expressions::smessage);
    boost::log::core::get()->add_sink(m_sink->frontend);
}

LogCapture::~LogCapture()
{
    // The core shares ownership of the frontend, so without this the sink would go on collecting
    // after the capture is gone.
    boost::log::core::get()->remove_sink(m_sink->frontend);
}

std::string LogCapture::GetText() const
{
    m_sink->frontend->flush();
    return m_sink->stream->str();
}

} // namespace hl::serialization::test
