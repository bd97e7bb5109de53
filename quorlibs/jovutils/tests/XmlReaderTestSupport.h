#pragma once

// Test support for the XML readers: a tag cache over the tag alphabet (the
// reader's own cache lives above this library), a logger that keeps what it
// is given, and a hybrid parser that records what reaches it.

#include "TempFolder.h"

#include "jovxml/XmlElement.h"
#include "jovxml/XmlExpatHybridParser.h"
#include "jovxml/XmlTagAlphabet.h"
#include "trie.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace jov::test {

class TestTagCache : public jov::IXmlTagCache {
public:
    jov::XmlTagId GetTagId(const jov_text::CJovStringW& name) override
    {
        if (const auto id = m_trie.Find(name.GetString(), name.GetLength())) {
            return *id;
        }
        const jov::XmlTagId id = m_next++;
        if (auto* node = m_trie.MakeNode(name.GetString(), name.GetLength())) {
            node->value = id;
        }
        return id;
    }
    std::optional<jov::XmlTagId> FindTag(const jov_text::CJovStringW& name) override
    {
        return m_trie.Find(name.GetString(), name.GetLength());
    }

private:
    jov::Trie<jov::XmlTagAlphabet> m_trie;
    jov::XmlTagId m_next = 0;
};

class RecordingParserLogger : public jov::XmlExpatHybridParser::IErrorLogger {
public:
    void LogError(int severity, std::int64_t elementLine, const jov_text::CJovStringW& message) override
    {
        messages.emplace_back(severity, elementLine, Utf8(message));
    }
    std::vector<std::tuple<int, std::int64_t, std::string>> messages;
};

class RecordingHybridParser : public jov::XmlExpatHybridParser {
public:
    explicit RecordingHybridParser(
        std::shared_ptr<RecordingParserLogger> logger = std::make_shared<RecordingParserLogger>())
        : XmlExpatHybridParser(std::make_shared<TestTagCache>(), logger, true), log(std::move(logger))
    {
    }

    void OnOtherStartElement(const jov_text::CJovStringW& name) override { others.push_back("+" + Utf8(name)); }
    void OnOtherEndElement(const std::shared_ptr<jov::XmlElement>& element) override
    {
        others.push_back("-" + Utf8(element->GetName()));
        if (element->HasContent()) {
            othersWithText.push_back(Utf8(element->GetName()));
        }
    }
    void OnProgress(double percent, const jov_text::CJovStringW&, bool) override { progress.push_back(percent); }

    // A callback that keeps every sub-tree it is given.
    Callback Keep()
    {
        return [this](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) { received.push_back(element); };
    }

    std::shared_ptr<RecordingParserLogger> log;
    std::vector<std::string> others;
    // Elements outside the registered sub-trees that still held text.
    std::vector<std::string> othersWithText;
    std::vector<double> progress;
    std::vector<jov::XmlElement::Ptr> received;
};

} // namespace jov::test
