#include "ieObjects/IEExternalFilePlacements.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// One document is written at a time, as the XML layer's logger is.
DexExternalFilePlacements* g_currentPlacements = nullptr;

std::u16string LowerCaseName(const CJovStringW& name)
{
    CJovStringW lower(name);
    lower.MakeLower();
    return std::u16string(lower.View());
}

} // namespace

DexExternalFilePlacements::DexExternalFilePlacements()
    : m_previous(g_currentPlacements)
{
    g_currentPlacements = this;
}

DexExternalFilePlacements::~DexExternalFilePlacements()
{
    // Records made later and still alive keep their place: only this one
    // leaves the chain.
    if (g_currentPlacements == this) {
        g_currentPlacements = m_previous;
        return;
    }
    for (DexExternalFilePlacements* later = g_currentPlacements; later != nullptr; later = later->m_previous) {
        if (later->m_previous == this) {
            later->m_previous = m_previous;
            return;
        }
    }
}

DexExternalFilePlacements* DexExternalFilePlacements::Current()
{
    return g_currentPlacements;
}

bool DexExternalFilePlacements::Find(const CJovStringW& folder, const CJovStringW& source, CJovStringW& name) const
{
    const auto found = m_names.find({std::u16string(folder.View()), std::u16string(source.View())});
    if (found == m_names.end())
        return false;
    name = found->second;
    return true;
}

bool DexExternalFilePlacements::IsTaken(const std::u16string& folder, const CJovStringW& name) const
{
    return m_taken.count({folder, LowerCaseName(name)}) != 0;
}

CJovStringW DexExternalFilePlacements::FreeName(const CJovStringW& folder, const CJovStringW& fileName) const
{
    const std::u16string folderKey(folder.View());
    if (!IsTaken(folderKey, fileName))
        return fileName;
    // The number goes before the extension; a leading dot is no extension.
    const int dot = fileName.ReverseFind(u'.');
    const CJovStringW stem = dot > 0 ? fileName.Left(dot) : fileName;
    const CJovStringW extension = dot > 0 ? fileName.Mid(dot) : CJovStringW();
    for (int number = 2;; ++number) {
        const CJovStringW candidate = stem + jov_text::Format(u"_%d", number) + extension;
        if (!IsTaken(folderKey, candidate))
            return candidate;
    }
}

void DexExternalFilePlacements::Add(const CJovStringW& folder, const CJovStringW& source, const CJovStringW& name)
{
    const std::u16string folderKey(folder.View());
    m_names[{folderKey, std::u16string(source.View())}] = name;
    m_taken.insert({folderKey, LowerCaseName(name)});
}

} // namespace jov::ie
