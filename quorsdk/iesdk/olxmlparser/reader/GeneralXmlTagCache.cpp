/*
 * Hands out a number for each new element name and returns the same number when the trie already
 * knows the name.
 */
#include "reader/GeneralXmlTagCache.h"

#include "jovxml/XmlExpatHybridParser.h"

namespace jov::ie::detail {

namespace {

const char* const kTagCacheSource = "quorsdk\\iesdk\\olxmlparser\\reader\\GeneralXmlTagCache";

} // namespace

jov::XmlTagId GeneralXmlTagCache::GetTagId(const jov_text::CJovStringW& name)
{
    if (const auto id = FindTag(name)) {
        return *id;
    }
    // The counter is wider than an id, so it can reach 65,535 and be compared before it is
    // narrowed. The ids given out run from 0 to 65,534.
    if (m_nextId >= Capacity) {
        jov::XmlExpatHybridParser::Report(
            kTagCacheSource, __LINE__, jov::XmlExpatHybridParser::severityFatal,
            jov_text::Format(u"Too many distinct element names: %s is one more than %u", name.GetString(),
                             unsigned(Capacity)));
    }
    const jov::XmlTagId id = jov::XmlTagId(m_nextId++);
    if (auto* node = m_trie.MakeNode(name.GetString(), name.GetLength())) {
        node->value = id;
    }
    return id;
}

std::optional<jov::XmlTagId> GeneralXmlTagCache::FindTag(const jov_text::CJovStringW& name)
{
    return m_trie.Find(name.GetString(), name.GetLength());
}

} // namespace jov::ie::detail
