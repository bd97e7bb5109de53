#include "jovxml/XmlSplitScan.h"

#include <cstring>

namespace jov::detail {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool IsNameEnd(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '/' || ch == '>';
}

bool SameLetters(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch >= 'A' && ch <= 'Z') {
            ch = char(ch - 'A' + 'a');
        }
        if (ch != lower[i]) {
            return false;
        }
    }
    return true;
}

// Whether the text starts as a UTF-8 document: no byte-order mark of
// another encoding, and a declaration that names UTF-8 or no encoding.
bool IsUtf8Document(std::string_view text)
{
    if (text.substr(0, utf8Mark.size()) == utf8Mark) {
        text.remove_prefix(utf8Mark.size());
    }
    if (text.empty() || text[0] != '<') {
        return false;
    }
    if (text.substr(0, 5) != "<?xml") {
        return true;
    }
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos) {
        return false;
    }
    const std::string_view declaration = text.substr(0, end);
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) {
        return true;
    }
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) {
        return false;
    }
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    return SameLetters(declaration.substr(open + 1, close - open - 1), "utf-8");
}

XmlSplit MakeSplit(std::size_t offset, const std::vector<std::string_view>& open)
{
    XmlSplit split;
    split.offset = offset;
    split.depth = open.size();
    for (const std::string_view name : open) {
        split.opens += '<';
        split.opens += name;
        split.opens += '>';
    }
    for (auto name = open.rbegin(); name != open.rend(); ++name) {
        split.closes += "</";
        split.closes += *name;
        split.closes += '>';
    }
    return split;
}

} // namespace

std::vector<XmlSplit> FindXmlSplits(std::string_view document, std::size_t step)
{
    std::vector<XmlSplit> splits;
    if (step == 0 || !IsUtf8Document(document)) {
        return splits;
    }
    const char* const begin = document.data();
    const std::size_t size = document.size();
    std::vector<std::string_view> open;
    std::size_t next = step;
    std::size_t at = 0;
    const auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t found = document.find(end, from);
        return found == std::string_view::npos ? std::string_view::npos : found + end.size();
    };
    while (at < size) {
        const void* found = std::memchr(begin + at, '<', size - at);
        if (found == nullptr) {
            break;
        }
        const std::size_t tag = std::size_t(static_cast<const char*>(found) - begin);
        if (tag + 1 >= size) {
            return {};
        }
        const char kind = begin[tag + 1];
        std::size_t after = std::string_view::npos;
        if (kind == '/') {
            if (open.empty()) {
                return {};
            }
            open.pop_back();
            after = skipPast(tag, ">");
        } else if (kind == '?') {
            after = skipPast(tag + 2, "?>");
        } else if (kind == '!') {
            if (document.compare(tag, 4, "<!--") == 0) {
                after = skipPast(tag + 4, "-->");
            } else if (document.compare(tag, 9, "<![CDATA[") == 0) {
                after = skipPast(tag + 9, "]]>");
            } else {
                // A document type declaration: its entities are not the
                // pieces' to know.
                return {};
            }
        } else {
            if (tag >= next && !open.empty()) {
                splits.push_back(MakeSplit(tag, open));
                next = tag + step;
            }
            std::size_t end = tag + 1;
            while (end < size && !IsNameEnd(begin[end])) {
                ++end;
            }
            const std::string_view name(begin + tag + 1, end - tag - 1);
            while (end < size && begin[end] != '>') {
                if (begin[end] == '"' || begin[end] == '\'') {
                    const void* quote = std::memchr(begin + end + 1, begin[end], size - end - 1);
                    if (quote == nullptr) {
                        return {};
                    }
                    end = std::size_t(static_cast<const char*>(quote) - begin);
                }
                ++end;
            }
            if (end >= size || name.empty()) {
                return {};
            }
            if (begin[end - 1] != '/') {
                open.push_back(name);
            }
            after = end + 1;
        }
        if (after == std::string_view::npos) {
            return {};
        }
        at = after;
    }
    return splits;
}

} // namespace jov::detail
