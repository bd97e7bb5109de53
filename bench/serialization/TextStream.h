#pragma once

// An input stream over text held elsewhere, without a copy of it: the
// program streams a project file from disk and never holds the document
// twice, so an open measured from memory reads the text in place as well.

#include <istream>
#include <streambuf>
#include <string_view>

namespace hl::bench {

class TextViewBuffer : public std::streambuf {
public:
    explicit TextViewBuffer(std::string_view text)
    {
        // The get area is read only; streambuf merely lacks a const form.
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

class TextViewStream : public std::istream {
public:
    explicit TextViewStream(std::string_view text)
        : std::istream(nullptr)
        , m_buffer(text)
    {
        rdbuf(&m_buffer);
    }

private:
    TextViewBuffer m_buffer;
};

} // namespace hl::bench
