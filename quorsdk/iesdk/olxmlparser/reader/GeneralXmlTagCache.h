#pragma once

// The tag cache of the exchange XML reader: element names become 16-bit ids
// in the order they are first seen, through a trie over the tag alphabet.
// 0xFFFF marks a node without an id, so 65,535 names fit; the next new name
// is a fatal error of the parse rather than an id shared with another name.

#include "jovxml/IXmlTagCache.h"
#include "jovxml/XmlTagAlphabet.h"
#include "trie.h"

namespace jov::ie::detail {

class GeneralXmlTagCache : public jov::IXmlTagCache {
public:
    // The largest number of distinct names.
    static constexpr std::uint32_t Capacity = 0xFFFF;

    jov::XmlTagId GetTagId(const jov_text::CJovStringW& name) override;
    std::optional<jov::XmlTagId> FindTag(const jov_text::CJovStringW& name) override;

private:
    std::uint32_t m_nextId = 0;
    jov::Trie<jov::XmlTagAlphabet> m_trie;
};

} // namespace jov::ie::detail
