#pragma once

// Where exports and imports report what happens to them: the start of a
// run, its end with the result code, and the warnings and errors found on
// the way. Each thread has its own collector; a listener connects to its
// signals before a run, and handlers run synchronously on that thread.

#include "ieDefinitions/IEFormatIds.h"

#include "jovtext/JovString.h"

#include <boost/signals2/signal.hpp>

namespace jov::ie {

class DexEventCollector {
public:
    // Severity of a message.
    static constexpr int SeverityError = 0;
    static constexpr int SeverityWarning = 1;

    // The calling thread's collector, made on the thread's first call and
    // deleted when the thread ends (the main thread's at process exit).
    static DexEventCollector* Instance();

    DexEventCollector() = default;
    DexEventCollector(const DexEventCollector&) = delete;
    DexEventCollector& operator=(const DexEventCollector&) = delete;
    // Disconnects every handler before the signals go.
    virtual ~DexEventCollector();

    void NotifyMessage(int severity, const jov_text::CJovStringW& text);
    void NotifyStarted(bool import, format_id::FORMAT_ID formatId, const jov_text::CJovStringW& path);
    void NotifyFinished(int result);
    // A message of severity 1 for a warning, else 0. The text is posted as
    // it is, never used as a format.
    void LogText(bool warning, const jov_text::CJovStringW& text);

    // (severity, text)
    boost::signals2::signal<void(int, const jov_text::CJovStringW&)> Message;
    // (import, format id, path); import is false for an export
    boost::signals2::signal<void(bool, format_id::FORMAT_ID, const jov_text::CJovStringW&)> Started;
    // (result code)
    boost::signals2::signal<void(int)> Finished;
};

} // namespace jov::ie
