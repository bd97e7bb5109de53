#include "ieObjects/IECodesDataInterface.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEDataDictionary.h"

#include "jovsys/jov_logging.h"
#include "jovtext/jov_numbers.h"

#include <cmath>
#include <cstdint>

namespace jov::ie {

namespace {

constexpr const char* IECodesDataInterfaceSource = "IECodesDataInterface";

// Truncated toward zero; a number no int32 holds has no text.
jov_text::CJovStringW IntegerText(double number)
{
    if (!std::isfinite(number))
        return {};
    const double truncated = std::trunc(number);
    if (truncated < double(INT32_MIN) || truncated > double(INT32_MAX))
        return {};
    return jov_text::IntToString(int(truncated));
}

} // namespace

// --- code values ----------------------------------------------------------

DexCodeValues::~DexCodeValues() = default;

jov_text::CJovStringW DexCodeValues::GetValueText(int index) const
{
    if (index < 0 || index >= GetAttribValueCount())
        return {};
    const DexAttribValue& value = m_values[std::size_t(index)];
    switch (value.Kind) {
    case DexAttribValue::KindInteger:
        return IntegerText(value.Number);
    case DexAttribValue::KindReal:
        return jov_text::DoubleToString(value.Number);
    default:
        return value.Text;
    }
}

void DexCodeValues::SetValue(const jov_text::CJovStringW& name, const DexAttribValue& value)
{
    // A code whose library reference was never resolved has no attributes
    // to set.
    if (!m_description) {
        jov_logging::DbgChk(IECodesDataInterfaceSource, __LINE__);
        return;
    }
    int index = 0;
    const int count = m_description->GetAttributeCount();
    while (index < count && m_description->GetAttribute(index)->GetName() != name)
        ++index;
    if (index == count)
        m_description->AddAttribute(std::make_unique<DexAttributeDescription>(name, DexAttributeDescription::TypeString));

    while (GetAttribValueCount() < index) {
        DexAttribValue filler;
        filler.Text = m_description->GetAttribute(GetAttribValueCount())->GetDefaultValue();
        m_values.push_back(filler);
    }
    if (GetAttribValueCount() > index)
        m_values[std::size_t(index)] = value;
    else
        m_values.push_back(value);
    m_setIndices.insert(index);
}

void DexCodeValues::SetValueText(const jov_text::CJovStringW& name, const jov_text::CJovStringW& value)
{
    DexAttribValue text;
    text.Text = value;
    SetValue(name, text);
}

jov_text::CJovStringW DexCodeValues::GetCodeString(int index) const
{
    if (index < 0 || index >= GetCodeStringCount()) {
        jov_logging::DbgChk(IECodesDataInterfaceSource, __LINE__);
        return {};
    }
    return m_codeStrings[std::size_t(index)];
}

void DexCodeValues::AddCodeString(const jov_text::CJovStringW& text)
{
    for (const auto& held : m_codeStrings)
        if (held == text)
            return;
    m_codeStrings.push_back(text);
}

const jov_text::CJovStringW& DexCodeValues::GetControlCode(int index) const
{
    static const jov_text::CJovStringW none;
    return (index >= 0 && index < ControlCodeCount) ? m_controlCodes[std::size_t(index)] : none;
}

void DexCodeValues::SetControlCode(int index, const jov_text::CJovStringW& code)
{
    if (index >= 0 && index < ControlCodeCount)
        m_controlCodes[std::size_t(index)] = code;
}

void DexCodeValues::CopyFrom(const DexCodeValues& other)
{
    if (&other == this)
        return;
    m_values = other.m_values;
    m_setIndices = other.m_setIndices;
    m_codeStrings = other.m_codeStrings;
    m_controlCodes = other.m_controlCodes;
}

// --- carriers -------------------------------------------------------------

DexCodesDataInterface::~DexCodesDataInterface() = default;

void DexCodesDataInterface::AddCodeValues(std::unique_ptr<DexCodeValues> codeValues)
{
    m_codeValues.push_back(std::move(codeValues));
}

DexCodeValues* DexCodesDataInterface::GetCodeValues(int index) const
{
    return (index >= 0 && index < GetCodeValuesCount()) ? m_codeValues[std::size_t(index)].get() : nullptr;
}

void DexCodesDataInterface::CopyCodesFrom(const DexCodesDataInterface& source, DexDataCloner* cloner)
{
    // Counted first so that copying from itself ends.
    const int count = source.GetCodeValuesCount();
    for (int i = 0; i < count; ++i) {
        const DexCodeValues* code = source.GetCodeValues(i);
        if (!code)
            continue;
        DexCodeDescription* entry = code->GetCodeDescription();
        if (cloner)
            entry = cloner->CloneCodeDescription(entry);
        auto copy = std::make_unique<DexCodeValues>(entry);
        copy->CopyFrom(*code);
        AddCodeValues(std::move(copy));
    }
}

// --- quick codes ----------------------------------------------------------

DexQuickCode::DexQuickCode(DexCodeDescription* description)
{
    if (description)
        AddCodeValues(std::make_unique<DexCodeValues>(description));
}

DexQuickCode::~DexQuickCode() = default;

DexQuickCodesGroup::DexQuickCodesGroup(const jov_text::CJovStringW& name, bool isDefault) : m_isDefault(isDefault)
{
    SetName(name);
}

DexQuickCodesGroup::~DexQuickCodesGroup() = default;

boost::shared_ptr<DexQuickCode> DexQuickCodesGroup::GetQuickCode(int index) const
{
    return (index >= 0 && index < GetQuickCodeCount()) ? m_quickCodes[std::size_t(index)] : nullptr;
}

} // namespace jov::ie
