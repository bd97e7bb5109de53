// The classification vocabulary of a document: layers, the code library
// with its attribute descriptions, the codes attached to objects and the
// groups of quick codes.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"

#include <boost/make_shared.hpp>

namespace jov::ie {

using jov_text::CJovStringW;
using detail::OstrelReaderCodeOf;
using detail::OstrelReaderWord;

namespace {

const char* const kLayersSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_CommonData";

constexpr std::int32_t kCodeDescriptionType = 1;
constexpr std::int32_t kLayerType = 22;
// The layer of a code description.
constexpr std::int32_t kCodeLayerKind = 1;

constexpr OstrelReaderWord kAvoidanceModeWords[] = {{u"off", 0}, {u"2d", 1}, {u"3d", 2}};
constexpr OstrelReaderWord kSurfaceAvoidanceWords[] = {
    {u"off", 0}, {u"above", 1}, {u"below", 2}, {u"outside", 3}, {u"above_and_below", 4},
};
constexpr OstrelReaderWord kCodeTypeWords[] = {{u"point", 0}, {u"line", 1}, {u"area", 2}, {u"monument", 3}};
constexpr OstrelReaderWord kAttribPromptWords[] = {{u"start", 0}, {u"each_node", 1}, {u"end", 2}};
constexpr OstrelReaderWord kDtmFlagWords[] = {
    {u"unused", 0}, {u"used", 1}, {u"used_breakline", 2}, {u"used_exclusion_area", 3},
};
constexpr OstrelReaderWord kAttributeTypeWords[] = {
    {u"string", 0}, {u"bool", 1}, {u"integer", 2}, {u"real", 3}, {u"list", 4}, {u"date_time", 5},
};

struct OstrelLayerTags {
    CJovStringW name{u"jov:Name"}, active{u"jov:Active"}, plot{u"jov:Plot"}, notes{u"jov:Notes"};
    CJovStringW pointDrawProperties{u"jov:PointDrawProperties"}, lineDrawProperties{u"jov:LineDrawProperties"};
    CJovStringW areaDrawProperties{u"jov:AreaDrawProperties"};
    CJovStringW avoidanceMode{u"jov:AvoidanceMode"}, surfaceAvoidanceMode{u"jov:SurfaceAvoidanceMode"};
    CJovStringW avoidanceProximity{u"jov:AvoidanceProximity"};
    CJovStringW attrDescription{u"jov:AttrDescription"}, layer{u"jov:Layer"}, description{u"jov:Description"};
    CJovStringW typeCode{u"jov:TypeCode"}, typeAttribPrompt{u"jov:TypeAttribPrompt"};
    CJovStringW dtmCodeFlag{u"jov:DTMCodeFlag"};
    CJovStringW type{u"jov:Type"}, listValue{u"jov:ListValue"}, textLength{u"jov:TextLength"};
    CJovStringW fractLength{u"jov:FractLength"}, nullable{u"jov:Nullable"}, alphaSorted{u"jov:AlphaSorted"};
    CJovStringW defaultValue{u"jov:DefaultValue"}, rangeMin{u"jov:RangeMin"}, rangeMax{u"jov:RangeMax"};
    CJovStringW attribValue{u"jov:AttribValue"}, hasValue{u"hasValue"}, codeString{u"jov:CodeString"};
    CJovStringW controlCode{u"jov:ControlCode"}, quickCode{u"jov:QuickCode"};
    CJovStringW codeDescriptionRef{u"jov:CodeDescriptionRef"}, idRef{u"idRef"}, defaultAttribute{u"default"};
    CJovStringW row{u"row"}, column{u"column"}, trueWord{u"true"}, off{u"off"}, empty;
};

const OstrelLayerTags& OstrelLayerTagNames()
{
    static const OstrelLayerTags tags;
    return tags;
}

// Reads the draw properties the element holds into new records of the
// layer or code description; the kind of the last one present, or -1.
template <class Record>
int ReadOstrelDrawSlots(OstrelXmlElemReader& reader, Record& record, const jov::XmlElement::Ptr& element,
                        detail::OstrelPendingGuard& guard)
{
    const OstrelLayerTags& tags = OstrelLayerTagNames();
    int last = -1;
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.pointDrawProperties, child)) {
        auto properties = std::make_unique<DexDrawPointProperties>();
        guard.Add(properties.get());
        reader.ReadDrawProperties(*properties, child);
        record.SetDrawProperties(IDexDrawProperties::KindPoint, std::move(properties));
        last = IDexDrawProperties::KindPoint;
    }
    if (element->FindChild(tags.lineDrawProperties, child)) {
        auto properties = std::make_unique<DexDrawLineProperties>();
        guard.Add(properties.get());
        reader.ReadDrawLineProperties(*properties, child);
        record.SetDrawProperties(IDexDrawProperties::KindLine, std::move(properties));
        last = IDexDrawProperties::KindLine;
    }
    if (element->FindChild(tags.areaDrawProperties, child)) {
        auto properties = std::make_unique<DexDrawAreaProperties>();
        guard.Add(properties.get());
        reader.ReadAreaDrawProperties(*properties, child);
        record.SetDrawProperties(IDexDrawProperties::KindArea, std::move(properties));
        last = IDexDrawProperties::KindArea;
    }
    return last;
}

} // namespace

void OstrelXmlElemReader::ReadLayer(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kLayersSource, __LINE__, CJovStringW(u"Dom element not valid for layer"));
    }
    const OstrelLayerTags& tags = OstrelLayerTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto layer = std::make_unique<DexLayer>();
    detail::OstrelPendingGuard guard(*this);
    layer->SetName(element->GetRequiredChildText(tags.name));
    if (!element->GetChildBool(tags.active, true)) {
        layer->SetActive(false);
    }
    if (!element->GetChildBool(tags.plot, true)) {
        layer->SetPlot(false);
    }
    ReadOstrelDrawSlots(*this, *layer, element, guard);
    jov::XmlElement::Ptr notes;
    if (element->FindChild(tags.notes, notes)) {
        layer->SetNotes(notes->GetText(tags.empty));
    }
    const CJovStringW avoidance = element->GetChildText(tags.avoidanceMode, tags.off);
    const CJovStringW surfaceAvoidance = element->GetChildText(tags.surfaceAvoidanceMode, tags.off);
    const double proximity = ReadChildMeasure(element, tags.avoidanceProximity, 0.0, MeasureLength);
    const int surfaceMode = OstrelReaderCodeOf(kSurfaceAvoidanceWords, surfaceAvoidance, kLayersSource,
                                               u"Unknown avoidance surface mode string (%s)", 0);
    const int mode =
        OstrelReaderCodeOf(kAvoidanceModeWords, avoidance, kLayersSource, u"Unknown avoidance mode string (%s)", 0);
    layer->SetAvoidance(mode, surfaceMode, proximity);

    DexLayer* record = layer.get();
    if (!m_listener->OnLayer(layer) || layer) {
        const CJovStringW name = record->GetName();
        layer.reset();
        ThrowError(kLayersSource, __LINE__, jov_text::Format(u"Layer %s not added", name.GetString()));
    }
    guard.Release();
    LinkObject(id, record, kLayerType);
}

void OstrelXmlElemReader::ReadCodeDescription(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kLayersSource, __LINE__, CJovStringW(u"Dom element not valid for Code description"));
    }
    const OstrelLayerTags& tags = OstrelLayerTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto entry = std::make_unique<DexCodeDescription>(element->GetRequiredChildText(tags.name));
    detail::OstrelPendingGuard guard(*this);
    guard.Add(entry.get());

    jov::XmlElementIterator attributes(element, tags.attrDescription);
    jov::XmlElement::Ptr child;
    while (attributes.Next(child)) {
        auto attribute = std::make_unique<DexAttributeDescription>();
        ReadAttributeDescription(*attribute, child);
        entry->AddAttribute(std::move(attribute));
    }

    // The last kind of draw properties present suggests the type.
    const int drawnKind = ReadOstrelDrawSlots(*this, *entry, element, guard);
    int suggested = drawnKind < 0 ? DexCodeDescription::TypeUndefined : drawnKind;

    CJovStringW layerId;
    if (element->TryGetChildRequiredAttribute(tags.layer, tags.idRef, layerId)) {
        AddPendingReference(entry.get(), kCodeLayerKind, layerId, 0);
    }
    entry->SetDescription(element->GetChildText(tags.description, tags.empty));

    const CJovStringW typeWord = element->GetRequiredChildText(tags.typeCode);
    // "free" is what the writer writes for an entry of no type.
    bool knownType = typeWord.Compare(u"free") == 0;
    for (const OstrelReaderWord& word : kCodeTypeWords) {
        if (typeWord.Compare(word.word) == 0) {
            suggested = word.code;
            knownType = true;
        }
    }
    if (!knownType && suggested == DexCodeDescription::TypeUndefined) {
        Report(kLayersSource, __LINE__, severityWarning,
               jov_text::Format(u"Code suggested type undefined for Code %s", entry->GetDescription().GetString()));
    }
    entry->SetTypeCode(suggested);

    jov::XmlElement::Ptr prompt;
    if (element->FindChild(tags.typeAttribPrompt, prompt)) {
        entry->SetAttribPrompt(OstrelReaderCodeOf(kAttribPromptWords, prompt->GetText(tags.empty), kLayersSource,
                                                  u"Unknown attrib prompt type string (%s)", 0));
    }
    entry->SetDtmFlag(OstrelReaderCodeOf(kDtmFlagWords, element->GetRequiredChildText(tags.dtmCodeFlag),
                                         kLayersSource, u"Unknown Dtm flag string (%s)", 0));

    DexCodeDescription* record = entry.get();
    if (!m_listener->OnCodeDescription(entry) || entry) {
        const CJovStringW description = record->GetDescription();
        entry.reset();
        ThrowError(kLayersSource, __LINE__,
                   jov_text::Format(u"Code description %s not added", description.GetString()));
    }
    guard.Release();
    LinkObject(id, record, kCodeDescriptionType);
}

void OstrelXmlElemReader::ReadAttributeDescription(DexAttributeDescription& attribute,
                                                   const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kLayersSource, __LINE__, CJovStringW(u"Element not valid for Attribute description"));
    }
    const OstrelLayerTags& tags = OstrelLayerTagNames();
    attribute.SetType(OstrelReaderCodeOf(kAttributeTypeWords, element->GetRequiredChildText(tags.type), kLayersSource,
                                         u"Unknown attr description type string (%s)", 0));
    attribute.SetName(element->GetRequiredChildText(tags.name));
    jov::XmlElementIterator values(element, tags.listValue);
    jov::XmlElement::Ptr value;
    while (values.Next(value)) {
        attribute.AddListValue(value->GetText(tags.empty));
    }
    jov::XmlElement::Ptr length;
    if (element->FindChild(tags.textLength, length) && length->HasContent()) {
        attribute.SetTextLength(length->GetInt());
    }
    attribute.SetFractLength(element->GetChildInt(tags.fractLength, 18));
    attribute.SetNullable(element->GetChildBool(tags.nullable, true));
    attribute.SetAlphaSorted(element->GetChildBool(tags.alphaSorted, false));
    attribute.SetDefaultValue(element->GetChildText(tags.defaultValue, tags.empty));
    attribute.SetRangeMin(element->GetChildText(tags.rangeMin, tags.empty));
    attribute.SetRangeMax(element->GetChildText(tags.rangeMax, tags.empty));
}

void OstrelXmlElemReader::ReadCodes(DexCodeValues& code, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kLayersSource, __LINE__, CJovStringW(u"Element not valid for Code"));
    }
    const OstrelLayerTags& tags = OstrelLayerTagNames();
    const DexCodeDescription* description = code.GetCodeDescription();
    int index = 0;
    int controls = 0;
    for (const jov::XmlElement::Ptr& child : element->GetChildren()) {
        const CJovStringW& name = child->GetName();
        if (name.Compare(tags.attribValue) == 0) {
            const bool hasValue = child->GetAttribute(tags.hasValue, tags.trueWord).Compare(tags.trueWord) == 0;
            if (hasValue) {
                const DexAttributeDescription* attribute =
                    description != nullptr && index < description->GetAttributeCount()
                        ? description->GetAttribute(index)
                        : nullptr;
                if (attribute != nullptr) {
                    code.SetValueText(attribute->GetName(), child->GetText(tags.empty));
                } else {
                    // A code that names no library entry has no attributes
                    // either: its values are skipped the same way.
                    const CJovStringW codeName = description != nullptr ? description->GetName() : tags.empty;
                    Report(kLayersSource, __LINE__, severityWarning,
                           jov_text::Format(u"Attribute description n.%d not found for Code %s", index,
                                            codeName.GetString()));
                }
            }
            ++index;
        } else if (name.Compare(tags.codeString) == 0) {
            code.AddCodeString(child->GetText(tags.empty));
        } else if (name.Compare(tags.controlCode) == 0) {
            if (controls < DexCodeValues::ControlCodeCount) {
                code.SetControlCode(controls++, child->GetText(tags.empty));
            } else {
                Report(kLayersSource, __LINE__, severityWarning,
                       jov_text::Format(u"Control code %s ignored: a code holds three", child->GetText(tags.empty)
                                                                                               .GetString()));
            }
        }
    }
}

void OstrelXmlElemReader::ReadQuickCodesGroup(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kLayersSource, __LINE__, CJovStringW(u"Dom element not valid for Quick codes group"));
    }
    const OstrelLayerTags& tags = OstrelLayerTagNames();
    const CJovStringW name = element->GetRequiredChildText(tags.name);
    const bool isDefault = element->GetAttribute(tags.defaultAttribute, tags.empty).Compare(tags.trueWord) == 0;
    const auto group = boost::make_shared<DexQuickCodesGroup>(name, isDefault);
    jov::XmlElementIterator quickCodes(element, tags.quickCode);
    jov::XmlElement::Ptr child;
    while (quickCodes.Next(child)) {
        // The entry of the first code description comes from the children,
        // like every other one: the quick code starts without entries.
        child->GetRequiredChildRequiredAttribute(tags.codeDescriptionRef, tags.idRef);
        const auto quickCode = boost::make_shared<DexQuickCode>(nullptr);
        ReadQuickCode(*quickCode, child);
        group->AddQuickCode(quickCode);
    }
    m_listener->OnQuickCodesGroup(group);
}

void OstrelXmlElemReader::ReadQuickCode(DexQuickCode& quickCode, const jov::XmlElement::Ptr& element) const
{
    const OstrelLayerTags& tags = OstrelLayerTagNames();
    quickCode.SetRow(element->GetRequiredAttributeInt(tags.row));
    quickCode.SetColumn(element->GetRequiredAttributeInt(tags.column));
    std::unique_ptr<DexCodeValues> current;
    int controls = 0;
    for (const jov::XmlElement::Ptr& child : element->GetChildren()) {
        const CJovStringW& name = child->GetName();
        if (name.Compare(tags.codeDescriptionRef) == 0) {
            if (current) {
                quickCode.AddCodeValues(std::move(current));
            }
            const CJovStringW idRef = child->GetRequiredAttribute(tags.idRef);
            current = std::make_unique<DexCodeValues>(
                static_cast<DexCodeDescription*>(FindLinkedObject(idRef, kCodeDescriptionType)));
            controls = 0;
        } else if (name.Compare(tags.codeString) == 0) {
            if (!current) {
                ThrowError(kLayersSource, __LINE__, CJovStringW(u"Quick Code with a wrong children order"));
            }
            if (current->GetCodeStringCount() > 0) {
                ThrowError(kLayersSource, __LINE__, CJovStringW(u"Too many code strings for a Quick Code"));
            }
            current->AddCodeString(child->GetText(tags.empty));
        } else if (name.Compare(tags.controlCode) == 0) {
            if (!current) {
                ThrowError(kLayersSource, __LINE__, CJovStringW(u"Quick Code with a wrong children order"));
            }
            if (controls >= 2) {
                ThrowError(kLayersSource, __LINE__, CJovStringW(u"Too many control codes for a Quick Code"));
            }
            current->SetControlCode(controls++, child->GetText(tags.empty));
        }
    }
    if (current) {
        quickCode.AddCodeValues(std::move(current));
    }
}

} // namespace jov::ie
