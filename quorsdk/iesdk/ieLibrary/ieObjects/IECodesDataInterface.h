#pragma once

// The codes a record carries. Each code names an entry of the document's
// code library and holds the values of that entry's attributes, the code
// strings that came with it and up to three control codes. Quick codes of
// the library are such carriers too.

#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace jov::ie {

class DexCodeDescription;
class DexDataCloner;

struct DexAttribValue {
    static constexpr int KindText = 0;
    static constexpr int KindInteger = 1; // held in Number, shown truncated
    static constexpr int KindReal = 2;

    jov_text::CJovStringW Text;
    double Number = 0;
    int Kind = KindText;
};

class DexCodeValues {
public:
    static constexpr int ControlCodeCount = 3;

    // The library entry is borrowed; it may be null for a reference the
    // reader could not resolve, and such a code takes no values.
    explicit DexCodeValues(DexCodeDescription* description) : m_description(description) {}
    DexCodeValues(const DexCodeValues&) = delete;
    DexCodeValues& operator=(const DexCodeValues&) = delete;
    virtual ~DexCodeValues();

    DexCodeDescription* GetCodeDescription() const { return m_description; }

    int GetAttribValueCount() const { return int(m_values.size()); }
    // Empty outside the list, and for a number that has no text.
    jov_text::CJovStringW GetValueText(int index) const;
    bool HasValue(int index) const { return m_setIndices.count(index) != 0; }
    // An attribute name the library entry lacks is appended to the entry
    // as a string attribute, for every record using it.
    void SetValue(const jov_text::CJovStringW& name, const DexAttribValue& value);
    void SetValueText(const jov_text::CJovStringW& name, const jov_text::CJovStringW& value);

    int GetCodeStringCount() const { return int(m_codeStrings.size()); }
    jov_text::CJovStringW GetCodeString(int index) const;
    // Keeps one of equal texts (exact compare).
    void AddCodeString(const jov_text::CJovStringW& text);

    const jov_text::CJovStringW& GetControlCode(int index) const;
    void SetControlCode(int index, const jov_text::CJovStringW& code);

    // Values, strings and control codes; the library entry stays.
    void CopyFrom(const DexCodeValues& other);

private:
    std::vector<DexAttribValue> m_values;
    std::set<int> m_setIndices; // values given; the others only fill the gap
    DexCodeDescription* m_description;
    std::vector<jov_text::CJovStringW> m_codeStrings;
    std::array<jov_text::CJovStringW, ControlCodeCount> m_controlCodes;
};

class DexCodesDataInterface {
public:
    DexCodesDataInterface() = default;
    DexCodesDataInterface(const DexCodesDataInterface&) = delete;
    DexCodesDataInterface& operator=(const DexCodesDataInterface&) = delete;
    virtual ~DexCodesDataInterface();

    // Appended without any check.
    void AddCodeValues(std::unique_ptr<DexCodeValues> codeValues);
    int GetCodeValuesCount() const { return int(m_codeValues.size()); }
    DexCodeValues* GetCodeValues(int index) const;
    // Appends copies after the codes already held; with a cloner each copy
    // refers to the target document's entry of the same code.
    void CopyCodesFrom(const DexCodesDataInterface& source, DexDataCloner* cloner);

private:
    std::vector<std::unique_ptr<DexCodeValues>> m_codeValues;
};

class DexQuickCode : public DexCodesDataInterface {
public:
    // Made with an entry it starts with one empty code of that entry.
    explicit DexQuickCode(DexCodeDescription* description);
    ~DexQuickCode() override;

    int GetRow() const { return m_row; }
    void SetRow(int row) { m_row = row; }
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }

private:
    int m_row = 0;
    int m_column = 0;
};

class DexQuickCodesGroup : public IDexNameInterface {
public:
    DexQuickCodesGroup(const jov_text::CJovStringW& name, bool isDefault);
    ~DexQuickCodesGroup() override;

    void AddQuickCode(const boost::shared_ptr<DexQuickCode>& quickCode) { m_quickCodes.push_back(quickCode); }
    int GetQuickCodeCount() const { return int(m_quickCodes.size()); }
    boost::shared_ptr<DexQuickCode> GetQuickCode(int index) const;
    bool IsDefault() const { return m_isDefault; }

private:
    std::vector<boost::shared_ptr<DexQuickCode>> m_quickCodes;
    bool m_isDefault;
};

} // namespace jov::ie
