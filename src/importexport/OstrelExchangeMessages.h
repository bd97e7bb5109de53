#pragma once

// What the exchange SDK's event collector says during one import or export,
// kept for the user: the SDK reports why a document was refused, or which
// records were left out, only there.

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <boost/signals2/connection.hpp>

#include <string>
#include <vector>

namespace hl::importexport {

// The collector's messages as the user reads them, attached to the
// exception that ends a failed exchange.
using OstrelMessagesInfo = boost::error_info<struct tag_ostrel_messages, std::vector<std::string>>;

// The messages attached to the exception, empty when none are.
std::vector<std::string> GetOstrelMessages(const boost::exception& exception);

// Listens to the collector while it lives.
class OstrelExchangeMessages {
public:
    OstrelExchangeMessages();
    OstrelExchangeMessages(const OstrelExchangeMessages&) = delete;
    OstrelExchangeMessages& operator=(const OstrelExchangeMessages&) = delete;

    // "Error: ..." or "Warning: ...", in the order they came.
    const std::vector<std::string>& GetTexts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
    boost::signals2::scoped_connection m_connection;
};

} // namespace hl::importexport
