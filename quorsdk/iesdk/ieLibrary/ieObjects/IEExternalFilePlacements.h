#pragma once

// The external files placed beside one document while it is written: which
// source file went under which name into which data folder. While such a
// record lives it is the current one, and DexExternalDataFile consults it,
// so that two different source files of one file name get two names and one
// source file placed by several records is copied once. The record made last
// is current; when it goes, the one made before it is current again.

#include "jovtext/JovString.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace jov::ie {

class DexExternalFilePlacements {
public:
    DexExternalFilePlacements();
    DexExternalFilePlacements(const DexExternalFilePlacements&) = delete;
    DexExternalFilePlacements& operator=(const DexExternalFilePlacements&) = delete;
    ~DexExternalFilePlacements();

    // The record of the document being written; null when there is none.
    static DexExternalFilePlacements* Current();

    // The name the source got in the folder; false when it was not placed
    // there.
    bool Find(const jov_text::CJovStringW& folder, const jov_text::CJovStringW& source,
              jov_text::CJovStringW& name) const;
    // The file name when no other source took it in the folder (letter case
    // aside), else the first free "<stem>_<n><extension>" from n = 2 on.
    jov_text::CJovStringW FreeName(const jov_text::CJovStringW& folder, const jov_text::CJovStringW& fileName) const;
    void Add(const jov_text::CJovStringW& folder, const jov_text::CJovStringW& source,
             const jov_text::CJovStringW& name);

private:
    bool IsTaken(const std::u16string& folder, const jov_text::CJovStringW& name) const;

    // (folder, source) -> name
    std::map<std::pair<std::u16string, std::u16string>, jov_text::CJovStringW> m_names;
    // (folder, lower-case name)
    std::set<std::pair<std::u16string, std::u16string>> m_taken;
    DexExternalFilePlacements* m_previous;
};

} // namespace jov::ie
