/*
 * Passes the messages of the XML writer and parser on to the event collector, translating parser
 * levels into collector severities.
 */
#include "ieUtils/IEXmlLoggers.h"

#include "ieUtils/IEEventCollector.h"

#include "jovtext/jov_numbers.h"

namespace jov::ie {

void DexXmlExportLogger::LogError(bool isWarning, const jov_text::CJovStringW& message)
{
    DexEventCollector::Instance()->LogText(isWarning, message);
}

void DexXmlImportLogger::LogError(int level, std::int64_t elementLine, const jov_text::CJovStringW& message)
{
    // Forwarding to the static method keeps both routes, with and without a logger object, on the
    // same text and severity.
    LogErrorCopy(level, elementLine, message);
}

void DexXmlImportLogger::LogErrorCopy(int level, std::int64_t elementLine, const jov_text::CJovStringW& message)
{
    int severity = 0;
    if (level == LevelWarning) {
        severity = DexEventCollector::SeverityWarning;
    } else if (level == LevelError || level == LevelFatal) {
        severity = DexEventCollector::SeverityError;
    } else {
        // Returning here skips building the text for levels that are not posted.
        return;
    }
    // Built piece by piece: the message may hold percent signs.
    jov_text::CJovStringW text(message);
    text += u" (line: ";
    text += jov_text::Int64ToString(elementLine);
    text += u")";
    DexEventCollector::Instance()->NotifyMessage(severity, text);
}

} // namespace jov::ie
