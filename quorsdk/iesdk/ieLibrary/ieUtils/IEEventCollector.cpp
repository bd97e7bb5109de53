#include "ieUtils/IEEventCollector.h"

#include <memory>

namespace jov::ie {

DexEventCollector* DexEventCollector::Instance()
{
    // The thread's slot; thread-local storage deletes the collector when the
    // thread ends.
    thread_local std::unique_ptr<DexEventCollector> slot;
    if (!slot) {
        slot = std::make_unique<DexEventCollector>();
    }
    return slot.get();
}

DexEventCollector::~DexEventCollector()
{
    Message.disconnect_all_slots();
    Started.disconnect_all_slots();
    Finished.disconnect_all_slots();
}

void DexEventCollector::NotifyMessage(int severity, const jov_text::CJovStringW& text)
{
    Message(severity, text);
}

void DexEventCollector::NotifyStarted(bool import, format_id::FORMAT_ID formatId, const jov_text::CJovStringW& path)
{
    Started(import, formatId, path);
}

void DexEventCollector::NotifyFinished(int result)
{
    Finished(result);
}

void DexEventCollector::LogText(bool warning, const jov_text::CJovStringW& text)
{
    NotifyMessage(warning ? SeverityWarning : SeverityError, text);
}

} // namespace jov::ie
