// The description of a coordinate system, which makes a dataset of the
// document.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECoordinateSystem.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kCoordSystemsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_CoordSystems";

// Type code of the ids of coordinate systems ("COS").
constexpr std::int32_t kCoordSystemType = 21;

} // namespace

// Until coordinate systems are read in full, a description carries its id
// and its kind; its dataset is made all the same.
void OstrelXmlElemReader::ReadCoordSystemInfo(const jov::XmlElement::Ptr& element)
{
    const CJovStringW id = ReadIdAttribute(element);
    cs_utils::DexCoordinateSystemInfo system;
    jov::XmlElement::Ptr type;
    if (element->FindChild(CJovStringW(u"jov:TypeCS"), type)) {
        system.SetTypeCS(ParseCoordinateKind(type->GetText(CJovStringW())));
    }
    void* linked = m_listener->OnCoordSystemInfo(id, system);
    if (linked == nullptr) {
        ThrowError(kCoordSystemsSource, __LINE__, jov_text::Format(u"Coordinate system %s not added", id.GetString()));
    }
    LinkObject(id, linked, kCoordSystemType);
}

} // namespace jov::ie
