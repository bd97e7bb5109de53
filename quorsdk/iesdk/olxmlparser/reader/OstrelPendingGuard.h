#pragma once

// Keeps the records an element reader has handed references for until the
// listener takes them: when the element ends before that (an error, or the
// listener refused the record), the references waiting on those records are
// withdrawn so that the data solver never writes into a dropped record.

#include "reader/OstrelXmlElemReader.h"

#include <cstddef>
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
        for (std::size_t i = 0; i < m_count; ++i) {
            m_reader.WithdrawTarget(m_first[i]);
        }
        for (const void* target : m_more) {
            m_reader.WithdrawTarget(target);
        }
    }

    void Add(const void* target)
    {
        if (m_count < firstCount) {
            m_first[m_count++] = target;
        } else {
            m_more.push_back(target);
        }
    }
    // The records are kept by the listener from now on.
    void Release()
    {
        m_count = 0;
        m_more.clear();
    }

private:
    OstrelXmlElemReader& m_reader;
    // A record guards a few targets (itself seen as each of its bases): they
    // are kept in place, not in a list made for every record.
    static constexpr std::size_t firstCount = 4;
    const void* m_first[firstCount] = {};
    std::size_t m_count = 0;
    std::vector<const void*> m_more;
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
