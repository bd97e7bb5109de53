#include "jov_ini_file.h"

#include "fs/mapped_file.h"
#include "jovsys/jov_logging.h"
#include "jovtext/jov_bom.h"

#include <memory>

namespace jov_settings {

namespace {

using Utf16Reader = TJovIniFileReaderImpl<jov_text::CJovStringW, char16_t>;
using Utf8Reader = TJovIniFileReaderImpl<jov_text::CJovStringUtf8, char>;
using CodePageReader = TJovIniFileReaderImpl<jov_text::CJovStringA, char>;

// The first character of a key line. Classified by hand: the C library's
// classification follows the locale and is undefined for values above 255.
bool startsKey(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'{';
}

bool fail()
{
    jov_logging::DbgChk(__FILE__, __LINE__, "");
    return false;
}

} // namespace

// Ties one read together: the parser over the reader of the file's encoding.
class CJovIniFileReader
{
public:
    explicit CJovIniFileReader(std::unique_ptr<IJovIniFileReaderImpl> reader) : m_reader(std::move(reader)) {}

    bool Parse(IniSections& sections);

private:
    std::unique_ptr<IJovIniFileReaderImpl> m_reader;
};

bool CJovIniFileReader::Parse(IniSections& sections)
{
    sections.clear();
    CJovStringW section;
    CJovStringW lastKey;
    while (!m_reader->IsEnd()) {
        // An empty line here is text that did not convert; it fails as no key.
        CJovStringW line = m_reader->ReadLine();
        const char16_t first = line[0];
        if (first == u' ' || first == u'\t') {
            if (!line.Trim().IsEmpty())
                return fail();
            section.Empty(); // a blank line ends the section
        } else if (first == u'#' || first == u'/' || first == u';') {
            continue;
        } else if (first == u'[') {
            line.Trim();
            if (line[line.GetLength() - 1] != u']')
                return fail();
            section = line.Mid(1, line.GetLength() - 2);
        } else if (!startsKey(first)) {
            return fail();
        } else if (const int equals = line.Find(u'='); equals >= 0) {
            lastKey = line.Left(equals);
            SetIniValue(sections, section, lastKey, line.Mid(equals + 1));
        } else {
            // A line without "=" continues the value of the last key.
            if (lastKey.IsEmpty())
                return fail();
            const auto found = sections.find(section);
            if (found == sections.end())
                continue;
            const auto value = found->second.values.find(lastKey);
            if (value != found->second.values.end())
                value->second += line;
        }
    }
    return true;
}

bool ReadIniFile(const CJovStringW& path, IniSections& sections, int* encoding)
{
    jov::fs::mapped_file file;
    if (!file.open(path))
        return false;
    const auto* bytes = static_cast<const char*>(file.view());
    const int size = int(file.size());
    int markLength = 0;
    const int code = jov::detectByteOrderMark(bytes, std::size_t(size), &markLength);
    std::unique_ptr<IJovIniFileReaderImpl> reader;
    if (code == jov::BomUtf16LE)
        reader = std::make_unique<Utf16Reader>(reinterpret_cast<const char16_t*>(bytes + markLength),
                                               (size - markLength) / 2, 1);
    else if (code == jov::BomUtf8)
        reader = std::make_unique<Utf8Reader>(bytes + markLength, size - markLength, jov::text_traits::cpUtf8);
    else
        reader = std::make_unique<CodePageReader>(bytes + markLength, size - markLength, jov::text_traits::cpSystem);

    CJovIniFileReader parser(std::move(reader));
    const bool parsed = parser.Parse(sections);
    if (parsed && encoding)
        *encoding = code;
    return parsed;
}

CJovStringW GetIniValue(const IniSections& sections, const CJovStringW& section, const CJovStringW& key,
                        const CJovStringW& defaultValue)
{
    const auto found = sections.find(section);
    if (found == sections.end())
        return defaultValue;
    const auto value = found->second.values.find(key);
    return value == found->second.values.end() ? defaultValue : value->second;
}

void SetIniValue(IniSections& sections, const CJovStringW& section, const CJovStringW& key,
                 const CJovStringW& value)
{
    IniSection& record = sections[section];
    record.name = section;
    record.values[key] = value;
}

} // namespace jov_settings
