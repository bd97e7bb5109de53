#pragma once

// Small configuration files of the ini kind, read into sections and keys.
// The encoding comes from the byte-order mark; the parser is strict: one line
// it does not accept makes the whole read fail.

#include "jovtext/JovString.h"

#include <map>
#include <type_traits>

namespace jov_settings {

using jov_text::CJovStringW;

struct IniSection
{
    std::map<CJovStringW, CJovStringW> values; // by key, case-sensitive
    CJovStringW name;
};

// By section name, case-sensitive; keys before any section header (or after
// a blank line) belong to the section with the empty name.
using IniSections = std::map<CJovStringW, IniSection>;

// Reads the file at `path`. On success `encoding` (when given) receives the
// byte-order mark code: 3 UTF-8 with its mark, 2 UTF-16 little-endian, any
// other code was read as 8-bit text in the system code page.
bool ReadIniFile(const CJovStringW& path, IniSections& sections, int* encoding);

CJovStringW GetIniValue(const IniSections& sections, const CJovStringW& section, const CJovStringW& key,
                        const CJovStringW& defaultValue);
void SetIniValue(IniSections& sections, const CJovStringW& section, const CJovStringW& key,
                 const CJovStringW& value);

// Hands out the lines of the text, as wide text, skipping empty lines.
class IJovIniFileReaderImpl
{
public:
    virtual bool IsEnd() const = 0;
    virtual CJovStringW ReadLine() = 0;
    virtual ~IJovIniFileReaderImpl() = default;
};

// The line reader over one kind of text: UTF-16 units, or bytes in a code page.
template <class StringT, class CharT>
class TJovIniFileReaderImpl : public IJovIniFileReaderImpl
{
public:
    TJovIniFileReaderImpl(const CharT* text, int count, int codePage)
        : m_position(text), m_left(count), m_codePage(codePage)
    {
    }

    bool IsEnd() const override { return !m_position || m_left <= 0 || *m_position == 0; }

    CJovStringW ReadLine() override
    {
        SkipLineEnds();
        if (IsEnd())
            return {};
        int length = 0;
        // A zero character ends the line and, as IsEnd then sees it, the data.
        while (length < m_left && m_position[length] != '\r' && m_position[length] != '\n' &&
               m_position[length] != 0)
            ++length;
        m_lastLine.AssignCopy(length, m_position);
        m_position += length;
        m_left -= length;
        SkipLineEnds();
        return Widen(m_lastLine);
    }

private:
    void SkipLineEnds()
    {
        while (m_left > 0 && (*m_position == '\r' || *m_position == '\n')) {
            ++m_position;
            --m_left;
        }
    }

    CJovStringW Widen(const StringT& line) const
    {
        if constexpr (std::is_same_v<CharT, char16_t>)
            return line;
        else
            return CJovStringW(line.GetString(), line.GetLength(), m_codePage);
    }

    const CharT* m_position;
    int m_left;
    int m_codePage;
    StringT m_lastLine;
};

} // namespace jov_settings
