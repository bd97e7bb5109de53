/*
 * Keeps code entries and answers lookups on them by code, by position and by an ordered walk. An
 * entry is built on its own, given its attributes and drawing properties, then handed to
 * InsertEntry, which moves it into the ordered map and adds a hash index entry pointing into that
 * map. FindEntry reads the index alone, while ResetIteration and GetNextEntry walk the map through
 * one cursor shared by all callers. CopyFrom fills an entry from another and, when given a cloner,
 * asks it for the layer.
 */
#include "ieObjects/IEDataDictionary.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IELayer.h"

#include "jovsys/jov_logging.h"

namespace jov::ie {

namespace {

constexpr const char* IEDataDictionarySource = "IEDataDictionary";

} // namespace

// --- attribute descriptions ------------------------------------------------

int DexAttributeDescription::DefaultTextLength(int type)
{
    switch (type) {
    case TypeString:
    case TypeList:
        return 255;
    case TypeBool:
    case TypeInteger:
        return 10;
    case TypeReal:
        return 18;
    case TypeDateTime:
        return 19;
    default:
        jov_logging::DbgChk(IEDataDictionarySource, __LINE__);
        return 255;
    }
}

// The type named here must match the default of m_type, or a new attribute would start with the
// length of another type.
DexAttributeDescription::DexAttributeDescription() : m_textLength(DefaultTextLength(TypeString)) {}

DexAttributeDescription::DexAttributeDescription(const jov_text::CJovStringW& name, int type)
    : m_type(type), m_name(name), m_textLength(DefaultTextLength(type))
{
}

// Call this before SetTextLength: a length of 40 set first is replaced, for TypeReal by 18.
void DexAttributeDescription::SetType(int type)
{
    m_type = type;
    m_textLength = DefaultTextLength(type);
}

// An index out of range gives an empty text, just as a stored empty value does; compare with
// GetListValueCount to tell them apart.
jov_text::CJovStringW DexAttributeDescription::GetListValue(int index) const
{
    return (index >= 0 && index < GetListValueCount()) ? m_listValues[std::size_t(index)] : jov_text::CJovStringW();
}

// --- library entries -------------------------------------------------------

DexCodeDescription::DexCodeDescription(const jov_text::CJovStringW& code) { SetName(code); }

DexCodeDescription::~DexCodeDescription() = default;

DexAttributeDescription* DexCodeDescription::GetAttribute(int index) const
{
    return (index >= 0 && index < GetAttributeCount()) ? m_attributes[std::size_t(index)].get() : nullptr;
}

void DexCodeDescription::AddAttribute(std::unique_ptr<DexAttributeDescription> attribute)
{
    // Every index below the count must name an attribute: values are
    // matched to attributes by position.
    if (attribute)
        m_attributes.push_back(std::move(attribute));
}

IDexDrawProperties* DexCodeDescription::GetDrawProperties(int kind) const { return m_drawProperties.Get(kind); }

std::unique_ptr<IDexDrawProperties> DexCodeDescription::SetDrawProperties(int kind, std::unique_ptr<IDexDrawProperties> properties)
{
    return m_drawProperties.Set(kind, std::move(properties));
}

void DexCodeDescription::CopyFrom(const DexCodeDescription& other, DexDataCloner* cloner)
{
    // Copying an entry onto itself would append to the very vector the loop below reads and
    // invalidate its iterators.
    if (&other == this)
        return;
    for (const auto& attribute : other.m_attributes)
        m_attributes.push_back(std::make_unique<DexAttributeDescription>(*attribute));
    m_description = other.m_description;
    m_typeCode = other.m_typeCode;
    m_attribPrompt = other.m_attribPrompt;
    m_dtmFlag = other.m_dtmFlag;
    SetName(other.GetName());
    SetId(other.GetId());

    // Copied into another document, a kind the source lacks keeps this
    // entry's record; a plain copy mirrors the source.
    m_layer = cloner ? cloner->CloneLayer(other.m_layer) : other.m_layer;
    m_drawProperties.CloneFrom(other.m_drawProperties, cloner, cloner != nullptr);
}

// --- library --------------------------------------------------------------

DexCodeLibrary::DexCodeLibrary() : m_cursor(m_entries.end()) {}

DexCodeLibrary::~DexCodeLibrary() = default;

DexCodeDescription* DexCodeLibrary::FindEntry(const jov_text::CJovStringW& code) const
{
    const auto found = m_index.find(code.View());
    return found != m_index.end() ? found->second : nullptr;
}

std::unique_ptr<DexCodeDescription> DexCodeLibrary::InsertEntry(std::unique_ptr<DexCodeDescription> entry)
{
    if (!entry)
        return entry;
    // The name is copied while entry still holds the record; the next statement may move it away.
    const jov_text::CJovStringW code = entry->GetName();
    const auto [position, inserted] = m_entries.try_emplace(code, std::move(entry));
    // When the key exists, try_emplace leaves its argument unmoved, so the caller gets its own
    // entry back and the stored one stays.
    if (!inserted)
        return entry;
    m_index.emplace(position->first.View(), position->second.get());
    return nullptr;
}

void DexCodeLibrary::ResetIteration() { m_cursor = m_entries.begin(); }

// Gives null until ResetIteration is first called, and again once the walk has reached the end.
DexCodeDescription* DexCodeLibrary::GetNextEntry()
{
    if (m_cursor == m_entries.end())
        return nullptr;
    return (m_cursor++)->second.get();
}

boost::shared_ptr<DexQuickCodesGroup> DexCodeLibrary::GetQuickCodesGroup(int index) const
{
    return (index >= 0 && index < GetQuickCodesGroupCount()) ? m_groups[std::size_t(index)] : nullptr;
}

} // namespace jov::ie
