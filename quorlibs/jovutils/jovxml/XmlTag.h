#pragma once

// An element name with its attributes, in the order they were added.

#include "jovtext/JovString.h"

#include <utility>
#include <vector>

class XmlTag {
public:
    explicit XmlTag(const jov_text::CJovStringW& name) : m_name(name) { }

    // An empty attribute name is reported as a warning and kept.
    void AddAttribute(const jov_text::CJovStringW& name, const jov_text::CJovStringW& value);
    // False, with empty name and value and a warning, past the last one.
    bool GetAttribute(int index, jov_text::CJovStringW& name, jov_text::CJovStringW& value) const;
    int GetAttributeCount() const { return static_cast<int>(m_attributes.size()); }
    const jov_text::CJovStringW& GetName() const { return m_name; }

private:
    jov_text::CJovStringW m_name;
    std::vector<std::pair<jov_text::CJovStringW, jov_text::CJovStringW>> m_attributes;
};
