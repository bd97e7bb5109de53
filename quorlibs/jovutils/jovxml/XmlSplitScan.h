#pragma once

// Finds places where a document can be cut into chunks that expat reads on
// their own: just before a start tag in element content, or within long
// text, with the names of the elements open there. The scan only proposes; each chunk is parsed
// between start tags of those names and end tags of the names open at its
// end, so a place the scan got wrong makes a chunk fail instead of changing
// what is read.
//
// Documents with a document type declaration (entities), in an encoding
// other than UTF-8, or that the scan cannot follow, get no further places.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jov::detail {

struct XmlSplit {
    std::size_t offset = 0;
    // "<a><b>" and "</b></a>" for the elements open at the offset.
    std::string opens;
    std::string closes;
    std::size_t depth = 0;
};

// Scans a document as it arrives, proposing about one place every `step`
// bytes, none before the first step, and none once elements nest deeper
// than `maxDepth`, which the parser refuses anyway.
class XmlSplitScanner {
public:
    XmlSplitScanner(std::size_t step, std::size_t maxDepth) : m_step(step), m_next(step), m_maxDepth(maxDepth) { }

    // Scans on over `document`, the bytes that have arrived (all of them
    // when `complete`), which stay where they are, though those behind the
    // places found are not read again; appends the places found.
    // False once it proposes no more.
    bool Advance(std::string_view document, bool complete, std::vector<XmlSplit>& splits);

private:
    enum class Step { done, wait, refuse };
    Step Token(std::string_view document, std::vector<XmlSplit>& splits);
    // Places within the text from m_at to `end`, when it is long.
    void SplitText(std::string_view document, std::size_t end, std::vector<XmlSplit>& splits);

    std::size_t m_step;
    std::size_t m_next;
    std::size_t m_maxDepth;
    std::size_t m_at = 0;
    bool m_started = false;
    bool m_refused = false;
    // The names of the open elements, copied, so that the document's bytes
    // behind the scan may be given up; the first `m_open` count.
    std::vector<std::string> m_openNames;
    std::size_t m_open = 0;
};

} // namespace jov::detail
