/*
 * Records the errors and warnings the exchange SDK raises while the listener exists, as prefixed
 * UTF-8 text, and reads such a list back from an exception that carries one.
 */
#include "importexport/OstrelExchangeMessages.h"

#include "ieUtils/IEEventCollector.h"
#include "jovtext/JovString.h"

#include <boost/exception/get_error_info.hpp>

namespace hl::importexport {

std::vector<std::string> GetOstrelMessages(const boost::exception& exception)
{
    const std::vector<std::string>* texts = boost::get_error_info<OstrelMessagesInfo>(exception);
    return texts ? *texts : std::vector<std::string>();
}

// The slot writes to m_texts, which is declared before m_connection: it is built before a message
// can arrive and destroyed after the connection is cut.
OstrelExchangeMessages::OstrelExchangeMessages()
    : m_connection(jov::ie::DexEventCollector::Instance()->Message.connect(
        [this](int severity, const jov_text::CJovStringW& text) {
            if (severity != jov::ie::DexEventCollector::SeverityError
                && severity != jov::ie::DexEventCollector::SeverityWarning) {
                return;
            }
            const jov_text::CJovStringA utf8 = jov_text::ToNarrow(text, jov::text_traits::cpUtf8);
            m_texts.push_back((severity == jov::ie::DexEventCollector::SeverityError ? "Error: " : "Warning: ")
                + std::string(utf8.GetString(), std::size_t(utf8.GetLength())));
        }))
{
}

} // namespace hl::importexport
