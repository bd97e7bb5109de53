#pragma once

// Adapters that forward the reports of the XML writer and of the XML parser
// to the calling thread's event collector. Installed through shared
// pointers by the exporters and importers.

#include "jovxml/XmlExpatHybridParser.h"
#include "jovxml/XmlWriter.h"

#include <cstdint>

namespace jov::ie {

class DexXmlExportLogger : public XmlWriter::IErrorLogger {
public:
    // A warning is posted with severity 1, an error with 0 (the writer then
    // stops by its own exception).
    void LogError(bool isWarning, const jov_text::CJovStringW& message) override;
};

class DexXmlImportLogger : public jov::XmlExpatHybridParser::IErrorLogger {
public:
    // Parser levels: 0 warning, 10 error, 100 fatal.
    static constexpr int LevelWarning = 0;
    static constexpr int LevelError = 10;
    static constexpr int LevelFatal = 100;

    void LogError(int level, std::int64_t elementLine, const jov_text::CJovStringW& message) override;
    // The same report without a logger object, for the reader when it turns
    // a parser exception into a result code. Posts "<text> (line: <n>)",
    // severity 1 for a warning and 0 for an error or a fatal error; other
    // levels post nothing.
    static void LogErrorCopy(int level, std::int64_t elementLine, const jov_text::CJovStringW& message);
};

} // namespace jov::ie
