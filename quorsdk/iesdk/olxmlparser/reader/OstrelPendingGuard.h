#pragma once

// Keeps the records an element reader has handed references for until the
// listener takes them: when the element ends before that (an error, or the
// listener refused the record), the references waiting on those records are
// withdrawn so that the data solver never writes into a dropped record.

#include "reader/OstrelXmlElemReader.h"

#include <memory>
#include <vector>

namespace jov::ie::detail {

class OstrelPendingGuard {
public:
    explicit OstrelPendingGuard(OstrelXmlElemReader& reader) : m_reader(reader) {}
    OstrelPendingGuard(const OstrelPendingGuard&) = delete;
    OstrelPendingGuard& operator=(const OstrelPendingGuard&) = delete;
    ~OstrelPendingGuard()
    {
        for (const void* target : m_targets) {
            m_reader.WithdrawTarget(target);
        }
    }

    void Add(const void* target) { m_targets.push_back(target); }
    // The records are kept by the listener from now on.
    void Release() { m_targets.clear(); }

private:
    OstrelXmlElemReader& m_reader;
    std::vector<const void*> m_targets;
};

// A new record filled from the element by one of the reader's fillers; the
// requests the filling left on it are withdrawn when it fails.
template <class Record>
std::unique_ptr<Record> OstrelReadGuarded(OstrelXmlElemReader& reader, const jov::XmlElement::Ptr& element,
                                          void (OstrelXmlElemReader::*fill)(Record&, const jov::XmlElement::Ptr&))
{
    auto record = std::make_unique<Record>();
    OstrelPendingGuard guard(reader);
    guard.Add(record.get());
    (reader.*fill)(*record, element);
    guard.Release();
    return record;
}

} // namespace jov::ie::detail
