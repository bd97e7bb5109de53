#pragma once

// The document's code library: its entries (the codes records may carry,
// each with typed attributes, drawing properties and a terrain-model use)
// in code order, and its groups of quick codes.

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string_view>
#include <unordered_map>
#include <memory>
#include <vector>

namespace jov::ie {

class DexDataCloner;
class DexLayer;

class DexAttributeDescription {
public:
    // 0 "string", 1 "bool", 2 "integer", 3 "real", 4 "list", 5 "date_time".
    static constexpr int TypeString = 0;
    static constexpr int TypeBool = 1;
    static constexpr int TypeInteger = 2;
    static constexpr int TypeReal = 3;
    static constexpr int TypeList = 4;
    static constexpr int TypeDateTime = 5;

    // Reports an unknown type and gives 255.
    static int DefaultTextLength(int type);

    DexAttributeDescription();
    DexAttributeDescription(const jov_text::CJovStringW& name, int type);

    int GetType() const { return m_type; }
    // Also resets the text length to the new type's default.
    void SetType(int type);
    const jov_text::CJovStringW& GetName() const { return m_name; }
    void SetName(const jov_text::CJovStringW& name) { m_name = name; }
    int GetListValueCount() const { return int(m_listValues.size()); }
    jov_text::CJovStringW GetListValue(int index) const;
    void AddListValue(const jov_text::CJovStringW& value) { m_listValues.push_back(value); }
    const std::vector<jov_text::CJovStringW>& GetListValues() const { return m_listValues; }
    int GetTextLength() const { return m_textLength; }
    void SetTextLength(int length) { m_textLength = length; }
    int GetFractLength() const { return m_fractLength; }
    void SetFractLength(int length) { m_fractLength = length; }
    bool IsNullable() const { return m_nullable; }
    void SetNullable(bool nullable) { m_nullable = nullable; }
    bool IsAlphaSorted() const { return m_alphaSorted; }
    void SetAlphaSorted(bool sorted) { m_alphaSorted = sorted; }
    const jov_text::CJovStringW& GetDefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const jov_text::CJovStringW& value) { m_defaultValue = value; }
    const jov_text::CJovStringW& GetRangeMin() const { return m_rangeMin; }
    void SetRangeMin(const jov_text::CJovStringW& value) { m_rangeMin = value; }
    const jov_text::CJovStringW& GetRangeMax() const { return m_rangeMax; }
    void SetRangeMax(const jov_text::CJovStringW& value) { m_rangeMax = value; }

private:
    int m_type = TypeString;
    jov_text::CJovStringW m_name;
    std::vector<jov_text::CJovStringW> m_listValues;
    int m_textLength;
    int m_fractLength = 18;
    bool m_nullable = true;
    bool m_alphaSorted = false;
    jov_text::CJovStringW m_defaultValue;
    jov_text::CJovStringW m_rangeMin;
    jov_text::CJovStringW m_rangeMax;
};

class DexCodeDescription : public IDexNameInterface, public IDexIdInterface {
public:
    // Code types: 0 "point", 1 "line", 2 "area", 3 "monument", 4 undefined.
    static constexpr int TypeUndefined = 4;
    // Attribute prompt: 0 "start", 1 "each_node", 2 "end", 3 none.
    static constexpr int PromptNone = 3;
    // Terrain-model use: 0 "unused", 1 "used", 2 "used_breakline",
    // 3 "used_exclusion_area".
    static constexpr int DtmUsedBreakline = 2;

    explicit DexCodeDescription(const jov_text::CJovStringW& code);
    DexCodeDescription(const DexCodeDescription&) = delete;
    DexCodeDescription& operator=(const DexCodeDescription&) = delete;
    ~DexCodeDescription() override;

    int GetAttributeCount() const { return int(m_attributes.size()); }
    DexAttributeDescription* GetAttribute(int index) const;
    void AddAttribute(std::unique_ptr<DexAttributeDescription> attribute);

    // Kind 0 point, 1 line, 2 area; null otherwise.
    IDexDrawProperties* GetDrawProperties(int kind) const;
    // Destroys the record held before; another kind hands the record back.
    std::unique_ptr<IDexDrawProperties> SetDrawProperties(int kind, std::unique_ptr<IDexDrawProperties> properties);

    DexLayer* GetLayer() const { return m_layer; }
    void SetLayer(DexLayer* layer) { m_layer = layer; }
    const jov_text::CJovStringW& GetDescription() const { return m_description; }
    void SetDescription(const jov_text::CJovStringW& description) { m_description = description; }
    int GetTypeCode() const { return m_typeCode; }
    void SetTypeCode(int type) { m_typeCode = type; }
    int GetAttribPrompt() const { return m_attribPrompt; }
    void SetAttribPrompt(int prompt) { m_attribPrompt = prompt; }
    int GetDtmFlag() const { return m_dtmFlag; }
    void SetDtmFlag(int flag) { m_dtmFlag = flag; }

    // Appends the source's attributes after this entry's own.
    void CopyFrom(const DexCodeDescription& other, DexDataCloner* cloner);

private:
    std::vector<std::unique_ptr<DexAttributeDescription>> m_attributes;
    DexDrawPropertiesByKind m_drawProperties;
    DexLayer* m_layer = nullptr;
    jov_text::CJovStringW m_description;
    int m_typeCode = TypeUndefined;
    int m_attribPrompt = PromptNone;
    int m_dtmFlag = DtmUsedBreakline;
};

class DexCodeLibrary {
public:
    DexCodeLibrary();
    DexCodeLibrary(const DexCodeLibrary&) = delete;
    DexCodeLibrary& operator=(const DexCodeLibrary&) = delete;
    ~DexCodeLibrary();

    // Exact, case-sensitive.
    DexCodeDescription* FindEntry(const jov_text::CJovStringW& code) const;
    // Stores the entry under its name. Callers look the code up first; an
    // entry whose code is already present (or null) is handed back.
    std::unique_ptr<DexCodeDescription> InsertEntry(std::unique_ptr<DexCodeDescription> entry);
    int GetEntryCount() const { return int(m_entries.size()); }

    // One walk at a time, in code order (UTF-16 code units).
    void ResetIteration();
    DexCodeDescription* GetNextEntry();

    void AddQuickCodesGroup(const boost::shared_ptr<DexQuickCodesGroup>& group) { m_groups.push_back(group); }
    int GetQuickCodesGroupCount() const { return int(m_groups.size()); }
    boost::shared_ptr<DexQuickCodesGroup> GetQuickCodesGroup(int index) const;

private:
    // By code units. Not std::less<>: it would see the texts' conversion to
    // a pointer and order the entries by address.
    struct CodeOrder {
        bool operator()(const jov_text::CJovStringW& left, const jov_text::CJovStringW& right) const
        {
            return left.View() < right.View();
        }
    };
    using EntryMap = std::map<jov_text::CJovStringW, std::unique_ptr<DexCodeDescription>, CodeOrder>;

    EntryMap m_entries;
    // Lookups by hash; the views point into the map's own keys, which never
    // change while the entry is stored.
    std::unordered_map<std::u16string_view, DexCodeDescription*> m_index;
    EntryMap::const_iterator m_cursor;
    std::vector<boost::shared_ptr<DexQuickCodesGroup>> m_groups;
};

} // namespace jov::ie
