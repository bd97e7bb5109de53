/*
 * Builds the process-wide table of exchange data types and file formats and answers lookups in it.
 * Instance creates one registry under a once-flag, fills the data types and then the formats, and
 * stores the pointer last, so no caller gets a half-filled table. The lookups walk the format rows
 * in table order and return borrowed pointers, so row order decides which row wins when several
 * share an extension or an id. Extensions are compared through a view into the row's own text,
 * which avoids building a string for each row tried.
 */
#include "ieDefinitions/IEFormatsData.h"

#include "jovsys/jov_logging.h"
#include "jovtext/jov_compare.h"

#include <mutex>
#include <stdexcept>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Compares after folding both sides with the SDK's fixed case table, so the
// result does not depend on the process's locale.
bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    // Folding goes code unit by code unit and cannot change a length, so texts of different
    // lengths are refused before anything is folded.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Equal units skip the two table lookups; only units that differ as written are folded.
        if (a[i] != b[i] && jov_text::FoldCase(a[i]) != jov_text::FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

DexCommonType::DexCommonType(const CJovStringW& displayName, std::int32_t mode, std::uint64_t groupMask)
    : DisplayName(displayName), Mode(mode), GroupMask(groupMask)
{
}

DexCommonType::~DexCommonType() = default;

const CJovStringW& DexCommonType::GetDisplayName() const
{
    return DisplayName;
}

std::int32_t DexCommonType::GetMode() const
{
    return Mode;
}

bool DexCommonType::SupportsDataType(unsigned int dataType) const
{
    // A shift by 64 or more is undefined for a 64-bit value, hence the modulo. With GroupMask 4
    // only bit 2 is set, so data type 2 gives true, and so does 66.
    return ((GroupMask >> (dataType % 64)) & 1) != 0;
}

DexDataType::DexDataType(std::int32_t id, const CJovStringW& displayName, std::int32_t mode, std::uint64_t groupMask)
    : DexCommonType(displayName, mode, groupMask), Id(id)
{
}

DexFormat::DexFormat(std::int32_t id, const CJovStringW& key, const CJovStringW& displayName, std::int32_t mode,
                     const CJovStringW& exportModule, const CJovStringW& importModule, const CJovStringW& typeLabel,
                     const CJovStringW& defaultExtensions, const CJovStringW& filter, std::uint64_t groupMask,
                     std::uint64_t dataTypes, std::uint64_t linearUnits, std::uint64_t angleUnits,
                     const FeatureSet& features, std::int32_t limit)
    : DexCommonType(displayName, mode, groupMask),
      Id(id),
      Key(key),
      ExportModule(exportModule),
      ImportModule(importModule),
      TypeLabel(typeLabel),
      DefaultExtensions(defaultExtensions),
      Filter(filter),
      DataTypes(dataTypes),
      LinearUnits(linearUnits),
      AngleUnits(angleUnits),
      Features(features),
      Limit(limit)
{
}

bool DexFormat::IsFake() const
{
    return false;
}

bool DexFakeFormat::IsFake() const
{
    return true;
}

std::u16string_view DexFormat::DefaultExtensionView() const
{
    // For "|abc|def" the first non-bar is at 1, the prefix is cut to "abc|def", the next bar is at
    // 3 and the result is "abc". Without a further bar, find gives npos and substr takes the rest.
    // The view is valid only while the row lives.
    std::u16string_view extensions = DefaultExtensions.View();
    const auto first = extensions.find_first_not_of(u'|');
    if (first == std::u16string_view::npos) {
        return {};
    }
    extensions.remove_prefix(first);
    return extensions.substr(0, extensions.find(u'|'));
}

CJovStringW DexFormat::GetDefaultExtension(bool withDot) const
{
    const std::u16string_view extension = DefaultExtensionView();
    // Returning here keeps a row without an extension from producing a lone "." when the dot is
    // asked for.
    if (extension.empty()) {
        return {};
    }
    // The entry is as long as the whole text only when the text holds no bar, so the stored string
    // can be returned as it is.
    if (extension.size() == std::size_t(DefaultExtensions.GetLength()) && !withDot) {
        return DefaultExtensions; // shares the buffer
    }
    CJovStringW result;
    if (withDot) {
        result.AppendChar(u'.');
    }
    result.Append(extension.data(), int(extension.size()));
    return result;
}

bool DexFormat::HasDefaultExtension(std::u16string_view extension) const
{
    return EqualNoCase(DefaultExtensionView(), extension);
}

bool DexFormat::HasFeature(int flag) const
{
    // Tested while the flag is still signed, so that a negative one is refused before the cast
    // turns it into a huge position.
    if (flag < 0 || flag >= FeatureCount) {
        throw std::out_of_range("invalid bitset position");
    }
    return Features.test(std::size_t(flag));
}

namespace {

// The registry lives from its first use to the end of the process; the
// holder deletes it (and with it every row) among the static destructors.
struct RegistryHolder {
    std::once_flag built;
    DexFormatsData* registry = nullptr;
    ~RegistryHolder()
    {
        delete registry;
        registry = nullptr;
    }
};
RegistryHolder g_holder;

} // namespace

DexFormatsData* DexFormatsData::Instance()
{
    // Threads that arrive during the first call wait here until the lambda has finished. If it
    // throws, the flag stays unset and the next call builds again.
    std::call_once(g_holder.built, [] {
        auto* registry = new DexFormatsData;
        registry->InitDataTypes();
        registry->InitFormats();
        g_holder.registry = registry;
    });
    return g_holder.registry;
}

DexFormatsData::DexFormatsData() = default;

DexFormatsData::~DexFormatsData()
{
    // Rows may be of a derived class such as DexFakeFormat; the virtual destructor lets them be
    // deleted through the base pointer. Pointers handed out by the lookups end here too.
    for (DexFormat* format : m_formats) {
        delete format;
    }
    for (DexDataType* dataType : m_dataTypes) {
        delete dataType;
    }
}

void DexFormatsData::InitDataTypes()
{
    // Ids are neither sorted nor without gaps (4, 8 and 21 do not occur), so a row's position must
    // not be used as its id. Roads, with id 9, is bit 9 of a format's DataTypes mask.
    static constexpr struct {
        std::int32_t id;
        const char16_t* name;
        std::int32_t mode;
        std::uint64_t groupMask;
    } rows[] = {
        {0, u"Points", 2, 0},
        {2, u"Lines", 2, 1},
        {3, u"Areas", 2, 1},
        {11, u"Point Lists", 2, 1},
        {1, u"Code Library", 2, 0},
        {18, u"Raw Data", 2, 0},
        {5, u"Horizontal Alignments", 2, 4},
        {6, u"Vertical Alignments", 2, 4},
        {7, u"X-Section Sets", 2, 4},
        {9, u"Roads", 2, 4},
        {12, u"X-Section Templates", 2, 4},
        {14, u"Localization", 2, 0},
        {15, u"Scanning Data", 2, 2},
        {13, u"Roads Survey", 1, 4},
        {16, u"Job History", 1, 0},
        {10, u"Surfaces", 2, 0},
        {17, u"Layers Library", 2, 0},
        {19, u"Stake Reports", 1, 0},
        {20, u"Stake Report Configs", 2, 0},
        {22, u"Field Reports", 2, 0},
        {23, u"Zelvio Settings", 2, 0},
        {24, u"Background Images", 2, 0},
        {25, u"Quick Codes Groups", 2, 0},
        {26, u"Planes", 2, 0},
        {27, u"3D Models", 2, 0},
        {28, u"Custom Symbols Library", 2, 0},
        {29, u"Backsight", 2, 0},
        {30, u"Grids", 2, 0},
        {31, u"Point Clouds", 2, 0},
        {34, u"Regions", 2, 0},
        {35, u"Photo Notes", 1, 0},
        {36, u"Multiple", 2, 0},
    };
    m_dataTypes.reserve(m_dataTypes.size() + std::size(rows));
    for (const auto& row : rows) {
        m_dataTypes.push_back(new DexDataType(row.id, CJovStringW(row.name), row.mode, row.groupMask));
    }
    // The total is compared, not the number just added, so a second call on the same registry
    // would reach 64 rows and be reported.
    if (m_dataTypes.size() != std::size(rows)) {
        jov_logging::DbgChk(__FILE__, __LINE__, "");
    }
}

DexFormat* DexFormatsData::FindFormatByExtension(const CJovStringW& extension, bool withDot) const
{
    std::u16string_view wanted = extension.View();
    // With the dot, every compared extension is "." and the entry, or empty.
    if (withDot && !wanted.empty()) {
        if (wanted.front() != u'.') {
            return nullptr;
        }
        wanted.remove_prefix(1);
        if (wanted.empty()) {
            return nullptr; // a lone "." never equals an extension
        }
    }
    // An empty text matches the first row that has no default extension, with or without the dot.
    for (DexFormat* format : m_formats) {
        if (format != nullptr && format->HasDefaultExtension(wanted)) {
            return format;
        }
    }
    return nullptr;
}

DexFormat* DexFormatsData::FindFormatById(int id) const
{
    for (DexFormat* format : m_formats) {
        if (format != nullptr && format->HasId(id)) {
            return format;
        }
    }
    return nullptr;
}

} // namespace jov::ie
