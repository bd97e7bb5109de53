#pragma once

// The exchange format registry: one process-wide table of the exchange data
// types and of the file formats the SDK knows, built on first use and read
// only afterwards. Rows are owned by the registry; everybody else borrows them.

#include "ieDefinitions/IEFormatIds.h"

#include "jovtext/JovString.h"

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace jov::ie {

// What data-type rows and format rows have in common.
class DexCommonType {
public:
    DexCommonType(const jov_text::CJovStringW& displayName, std::int32_t mode, std::uint64_t groupMask);
    DexCommonType(const DexCommonType&) = delete;
    DexCommonType& operator=(const DexCommonType&) = delete;

    virtual const jov_text::CJovStringW& GetDisplayName() const;
    // 0 import only, 1 export only, 2 import and export.
    virtual std::int32_t GetMode() const;
    // Bit `dataType` of GroupMask; the bit number is taken modulo 64.
    virtual bool SupportsDataType(unsigned int dataType) const;
    virtual ~DexCommonType();

    const jov_text::CJovStringW DisplayName;
    const std::int32_t Mode;
    const std::uint64_t GroupMask;
};

// A row of the data-type table. Its id is the bit number that format rows
// use for it in their DataTypes mask.
class DexDataType : public DexCommonType {
public:
    DexDataType(std::int32_t id, const jov_text::CJovStringW& displayName, std::int32_t mode, std::uint64_t groupMask);

    const std::int32_t Id;
};

// A row of the format table.
class DexFormat : public DexCommonType {
public:
    static constexpr int FeatureCount = 78;
    using FeatureSet = std::bitset<FeatureCount>;

    DexFormat(std::int32_t id, const jov_text::CJovStringW& key, const jov_text::CJovStringW& displayName,
              std::int32_t mode, const jov_text::CJovStringW& exportModule, const jov_text::CJovStringW& importModule,
              const jov_text::CJovStringW& typeLabel, const jov_text::CJovStringW& defaultExtensions,
              const jov_text::CJovStringW& filter, std::uint64_t groupMask, std::uint64_t dataTypes,
              std::uint64_t linearUnits, std::uint64_t angleUnits, const FeatureSet& features, std::int32_t limit);

    virtual bool IsFake() const;

    bool HasId(int id) const { return Id == id; }
    // The first "|"-separated entry of DefaultExtensions (leading bars
    // skipped), with a "." in front when asked for and the entry is not empty.
    jov_text::CJovStringW GetDefaultExtension(bool withDot) const;
    // The same entry without the dot, as a view into DefaultExtensions.
    std::u16string_view DefaultExtensionView() const;
    // Whether the default extension (without dot) equals the text, letters
    // compared after the SDK's fixed lower-case folding, whatever the locale.
    bool HasDefaultExtension(std::u16string_view extension) const;
    // Throws std::out_of_range "invalid bitset position" outside 0 to 77.
    bool HasFeature(int flag) const;

    const std::int32_t Id;
    const jov_text::CJovStringW Key;
    const jov_text::CJovStringW ExportModule;
    const jov_text::CJovStringW ImportModule;
    const jov_text::CJovStringW TypeLabel;
    const jov_text::CJovStringW DefaultExtensions;
    const jov_text::CJovStringW Filter;
    const std::uint64_t DataTypes;   // bit n: data type n
    const std::uint64_t LinearUnits; // bit n: distance unit code n
    const std::uint64_t AngleUnits;  // bit n: angle unit code n
    const FeatureSet Features;
    const std::int32_t Limit;
};

// A placeholder row: a format in every column, but not a real one.
class DexFakeFormat : public DexFormat {
public:
    using DexFormat::DexFormat;
    bool IsFake() const override;
};

class DexFormatsData {
public:
    // The process-wide registry, built on the first call (also when several
    // threads make it at once). Null only after the registry was destroyed
    // at process exit.
    static DexFormatsData* Instance();

    // An empty registry; Instance fills its own with the two Init calls.
    DexFormatsData();
    DexFormatsData(const DexFormatsData&) = delete;
    DexFormatsData& operator=(const DexFormatsData&) = delete;
    ~DexFormatsData();

    // Appends the 32 data-type rows; reports a failed check when the list
    // does not hold exactly 32 afterwards.
    void InitDataTypes();
    // Appends the 223 format rows in table order.
    void InitFormats();

    // The first row, in table order, whose default extension equals the
    // text with both lower-cased; null when none does.
    DexFormat* FindFormatByExtension(const jov_text::CJovStringW& extension, bool withDot) const;
    // The first row, in table order, with that id; null when none has it.
    DexFormat* FindFormatById(int id) const;

    // The rows in table order; the registry owns them.
    const std::vector<DexFormat*>& GetFormats() const { return m_formats; }
    const std::vector<DexDataType*>& GetDataTypes() const { return m_dataTypes; }

private:
    std::vector<DexFormat*> m_formats;
    std::vector<DexDataType*> m_dataTypes;
};

} // namespace jov::ie
