#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEObjects.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kElemReaderSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader";

// Data type "Multiple" of the format registry: what progress is counted in.
constexpr int kProgressDataType = 36;

struct OstrelObjectTypeName {
    const char16_t* name;
    std::uint16_t type;
};

constexpr OstrelObjectTypeName kObjectTypeNames[] = {
    {u"jov:DesignPoint", 0}, {u"jov:BlockDesignPoint", 0}, {u"jov:PtlPoint", 1},    {u"jov:BlockPtlPoint", 1},
    {u"jov:SheetPoint", 3},  {u"jov:BlockSheetPoint", 3},  {u"jov:Polyline", 4},    {u"jov:BlockPolyline", 4},
    {u"jov:Area", 5},        {u"jov:BlockArea", 5},        {u"jov:Breakline", 6},   {u"jov:BlockBreakline", 6},
    {u"jov:Arc", 7},         {u"jov:BlockArc", 7},         {u"jov:TextLabel", 10},  {u"jov:BlockTextLabel", 10},
    {u"jov:Circle", 11},     {u"jov:BlockCircle", 11},     {u"jov:BlockInsert", 13}, {u"jov:BlockBlockInsert", 13},
};

CJovStringW OstrelUpperCase(const CJovStringW& name)
{
    CJovStringW upper(name);
    for (int i = 0; i < upper.GetLength(); ++i) {
        const char16_t ch = upper.GetAt(i);
        if (ch >= u'a' && ch <= u'z') {
            upper.SetAt(i, char16_t(ch - u'a' + u'A'));
        }
    }
    return upper;
}

// Type codes of the plan objects that polyline points may refer to.
bool IsPlanObjectType(std::int32_t type)
{
    return (type >= 2 && type <= 9) || type == 39;
}

} // namespace

OstrelXmlElemReader::ObjectTypesCache::ObjectTypesCache()
{
    for (const OstrelObjectTypeName& entry : kObjectTypeNames) {
        const CJovStringW upper = OstrelUpperCase(CJovStringW(entry.name));
        if (auto* node = m_trie.MakeNode(upper.GetString(), upper.GetLength())) {
            node->value = entry.type;
        }
    }
}

std::optional<std::uint16_t> OstrelXmlElemReader::ObjectTypesCache::Find(const CJovStringW& name) const
{
    return m_trie.Find(name.GetString(), name.GetLength());
}

OstrelXmlElemReader::OstrelXmlElemReader(IReaderListener* listener, bool fromString, std::int32_t linearUnit,
                                         std::int32_t angleUnit, std::int32_t volumeUnit)
    : OstrelXmlReader(fromString, linearUnit, angleUnit, volumeUnit), m_listener(listener),
      m_objectTypes(std::make_shared<ObjectTypesCache>())
{
}

OstrelXmlElemReader::~OstrelXmlElemReader() = default;

std::optional<std::uint16_t> OstrelXmlElemReader::FindObjectType(const CJovStringW& name) const
{
    return m_objectTypes->Find(OstrelUpperCase(name));
}

OstrelXmlElemReader::Callback OstrelXmlElemReader::Bind(void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&))
{
    return [this, reader](jov::XmlExpatHybridParser*, std::shared_ptr<jov::XmlElement> element) {
        (this->*reader)(element);
    };
}

void OstrelXmlElemReader::RegisterCallbacks(int kind)
{
    switch (kind) {
    case DocumentExchange:
        BindExchange();
        break;
    case DocumentTransaction:
        BindTransaction();
        break;
    case DocumentCoordinateSystems:
        BindCoordinateSystems();
        break;
    case DocumentJobHistory:
        Report(kElemReaderSource, __LINE__, severityWarning, CJovStringW(u"Job History not supported"));
        break;
    case DocumentSettings:
        BindSettings();
        break;
    default:
        break;
    }
}

// The families whose readers exist are bound; the others pass as elements
// outside the bound paths.
void OstrelXmlElemReader::BindHead()
{
    const char16_t* root = u"jov:OLXML";
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadApplicationInfo), 2, root, u"jov:ApplicationInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadProjectInfo), 2, root, u"jov:ProjectInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadUnits), 2, root, u"jov:Units");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCoordSystemInfo), 3, root, u"jov:CoordSystems",
                     u"jov:CoordSystemInfo");
}

void OstrelXmlElemReader::BindExchange()
{
    const char16_t* root = u"jov:OLXML";
    BindHead();
    RegisterCallback(
        [this](jov::XmlExpatHybridParser*, std::shared_ptr<jov::XmlElement> element) {
            m_listener->OnMeasurementSession(element);
        },
        3, root, u"jov:MeasurementSessions", u"jov:MeasurementSession");
    const char16_t* management = u"jov:Management";
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadLocation), 4, root, management, u"jov:Locations",
                     u"jov:Location");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadMaterial), 4, root, management, u"jov:Materials",
                     u"jov:Material");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadQuantity), 4, root, management, u"jov:Quantities",
                     u"jov:Quantity");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadTask), 4, root, management, u"jov:Tasks", u"jov:Task");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadDependency), 4, root, management, u"jov:Dependencies",
                     u"jov:Dependency");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadLocationIntersection), 4, root, management,
                     u"jov:LocationIntersections", u"jov:LocationIntersection");

    BindDrawingAndRoads(root, true);
    // Point clouds are not kept: their trees are built and dropped.
    RegisterCallback([](jov::XmlExpatHybridParser*, std::shared_ptr<jov::XmlElement>) {}, 3, root,
                     u"jov:PointCloudSets", u"jov:PointCloudSet");
}

void OstrelXmlElemReader::BindTransaction()
{
    const char16_t* root = u"jov:Transaction";
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadUnits), 3, root, u"jov:UpdateAction", u"jov:Units");
    BindDrawingAndRoads(root, false);
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCoordSystemInfo), 3, root, u"jov:UpdateAction",
                     u"jov:CoordSystemInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadLocation), 3, root, u"jov:UpdateAction", u"jov:Location");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadMaterial), 3, root, u"jov:UpdateAction", u"jov:Material");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadQuantity), 3, root, u"jov:UpdateAction", u"jov:Quantity");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadTask), 3, root, u"jov:UpdateAction", u"jov:Task");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadDependency), 3, root, u"jov:UpdateAction", u"jov:Dependency");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadApplicationInfo), 3, root, u"jov:TransactionSession",
                     u"jov:ApplicationInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadProjectInfo), 3, root, u"jov:TransactionSession",
                     u"jov:ProjectInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCoordSystemInfo), 3, root, u"jov:TransactionSession",
                     u"jov:CoordSystemInfo");
}

// Styles, layers, codes, roads and images: below their sections in an
// exchange document, directly in "jov:UpdateAction" in a transaction.
void OstrelXmlElemReader::BindDrawingAndRoads(const char16_t* root, bool exchange)
{
    struct Binding {
        void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&);
        const char16_t* section;
        const char16_t* group;
        const char16_t* element;
        const char16_t* updateElement;
    };
    static const Binding bindings[] = {
        {&OstrelXmlElemReader::ReadLayer, u"jov:Layers", nullptr, u"jov:Layer", u"jov:Layer"},
        {&OstrelXmlElemReader::ReadCodeDescription, u"jov:CodeDescriptions", nullptr, u"jov:CodeDescription",
         u"jov:CodeDescription"},
        {&OstrelXmlElemReader::ReadStaEquationSet, u"jov:Roads", u"jov:StaEquationSets", u"jov:StaEquationSet",
         u"jov:StaEquationSet"},
        {&OstrelXmlElemReader::ReadHorizontalAlignment, u"jov:Roads", u"jov:HorizontalAlignments",
         u"jov:HorizontalAlignment", u"jov:HorizontalAlignment"},
        {&OstrelXmlElemReader::ReadVerticalAlignment, u"jov:Roads", u"jov:VerticalAlignments",
         u"jov:VerticalAlignment", u"jov:VerticalAlignment"},
        {&OstrelXmlElemReader::ReadRoadTemplate, u"jov:Roads", u"jov:RoadTemplates", u"jov:RoadTemplate",
         u"jov:RoadTemplate"},
        {&OstrelXmlElemReader::ReadCrossSectionSet, u"jov:Roads", u"jov:CrossSectionSets", u"jov:CrossSectionSet",
         u"jov:CrossSectionSet"},
        {&OstrelXmlElemReader::ReadRoadStringSet, u"jov:Roads", u"jov:RoadStringSets", u"jov:RoadStringSet",
         u"jov:RoadStringSet"},
        {&OstrelXmlElemReader::ReadAlignment, u"jov:Roads", u"jov:Alignments", u"jov:Alignment", u"jov:Alignment"},
        {&OstrelXmlElemReader::ReadBackgroundImage, u"jov:BackgroundImages", nullptr, u"jov:BkgImage",
         u"jov:BkgImage"},
        {&OstrelXmlElemReader::ReadInsertedImage, u"jov:InsertedImages", nullptr, u"jov:InsertedImage", nullptr},
        {&OstrelXmlElemReader::ReadPointSymbol, u"jov:CustomStyles", u"jov:CustomPoints", u"jov:PointSymbol",
         u"jov:PointCustomSymbol"},
        {&OstrelXmlElemReader::ReadLineStyle, u"jov:CustomStyles", u"jov:CustomLines", u"jov:LineStyle",
         u"jov:LineCustomStyle"},
        {&OstrelXmlElemReader::ReadTextureImage, u"jov:CustomStyles", u"jov:Textures", u"jov:TextureImage",
         u"jov:TextureImage"},
        {&OstrelXmlElemReader::ReadTexture, u"jov:CustomStyles", u"jov:Textures", u"jov:Texture", u"jov:Texture"},
        {&OstrelXmlElemReader::ReadQuickCodesGroup, u"jov:Favorites", nullptr, u"jov:QuickCodesGroup", nullptr},
        {&OstrelXmlElemReader::ReadSurveyXSectionSet, u"jov:SurveyXSections", nullptr, u"jov:SurveyXSectionSet",
         nullptr},
    };
    for (const Binding& binding : bindings) {
        if (!exchange) {
            if (binding.updateElement != nullptr) {
                RegisterCallback(Bind(binding.reader), 3, root, u"jov:UpdateAction", binding.updateElement);
            }
        } else if (binding.group != nullptr) {
            RegisterCallback(Bind(binding.reader), 4, root, binding.section, binding.group, binding.element);
        } else {
            RegisterCallback(Bind(binding.reader), 3, root, binding.section, binding.element);
        }
    }
}

void OstrelXmlElemReader::BindCoordinateSystems()
{
    // Ellipsoids, datums and grids have no reader yet.
}

// The head of an exchange document and its first coordinate system.
void OstrelXmlElemReader::BindSettings()
{
    BindHead();
    SetStopPath(3, u"jov:OLXML", u"jov:CoordSystems", u"jov:CoordSystemInfo");
}

void OstrelXmlElemReader::OnOtherStartElement(const CJovStringW& name)
{
    if (name.Compare(u"jov:PlanEntities") == 0) {
        m_polylinePoints.clear();
    }
    if (!m_listener->OnOtherElementStart(name)) {
        ThrowError(kElemReaderSource, __LINE__,
                   jov_text::Format(u"Unspecified error on processing Element %s in sax mode", name.GetString()));
    }
}

void OstrelXmlElemReader::OnOtherEndElement(const std::shared_ptr<jov::XmlElement>& element)
{
    const CJovStringW& name = element->GetName();
    if (name.Compare(u"jov:DefaultLayer") == 0) {
        const CJovStringW idRef = element->GetRequiredAttribute(CJovStringW(u"idRef"));
        ObjectId id;
        void* layer = ParseObjectId(idRef, id) && id.type == 22 ? FindLinked(id) : nullptr;
        m_listener->OnDefaultLayer(static_cast<DexLayer*>(layer));
    } else if (name.Compare(u"jov:PlanEntities") == 0) {
        if (!ResolvePolylinePoints()) {
            ThrowError(kElemReaderSource, __LINE__,
                       CJovStringW(u"Not all points in polylines are successfully resolved"));
        }
    }
    if (!m_listener->OnOtherElementEnd(element)) {
        ThrowError(kElemReaderSource, __LINE__,
                   jov_text::Format(u"Unspecified error on processing Element %s in sax mode", name.GetString()));
    }
}

void OstrelXmlElemReader::OnProgress(double percent, const CJovStringW&, bool)
{
    m_listener->OnProgress(kProgressDataType, std::uint64_t(percent), 100);
}

bool OstrelXmlElemReader::ResolvePolylinePoints()
{
    for (auto entry = m_polylinePoints.begin(); entry != m_polylinePoints.end();) {
        auto* polyline = const_cast<DexPolyLine*>(entry->first);
        for (const PolylinePoint& point : entry->second) {
            ObjectId id;
            if (!ParseObjectId(point.id, id) || !IsPlanObjectType(id.type)) {
                return false;
            }
            void* object = FindLinked(id);
            if (object == nullptr) {
                return false;
            }
            polyline->AddReference(static_cast<DexObject*>(object), point.bulge, point.gap);
        }
        entry = m_polylinePoints.erase(entry);
    }
    return true;
}

void OstrelXmlElemReader::WithdrawTarget(const void* target)
{
    for (auto request = m_pending.begin(); request != m_pending.end();) {
        if (request->second->target == target) {
            request = m_pending.erase(request);
        } else {
            ++request;
        }
    }
    m_polylinePoints.erase(static_cast<const DexPolyLine*>(target));
    m_drawnByCode.erase(target);
}

std::size_t OstrelXmlElemReader::GetPendingRequestCount() const
{
    return m_pending.size();
}

} // namespace jov::ie
