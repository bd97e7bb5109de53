/*
 * Routes the elements of an exchange XML document to the member readers that build records from
 * them. RegisterCallbacks picks the document kind, and the Bind methods then tie paths counted
 * from the root to readers. Elements outside those paths arrive at OnOtherStartElement,
 * CharacterData and OnOtherEndElement, which take surfaces, block definitions and BIM projects
 * piece by piece. Records refer to each other by document id, so open references wait in m_pending
 * and m_polylinePoints until their targets are linked. A record dropped before that has to go
 * through WithdrawTarget, or a later step would write into freed memory.
 */
#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieUtils/IEXmlLoggers.h"
#include "jovsys/jov_options.h"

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

// A plain name and its block form share one code, so a look-up tells the kind of object but not
// whether it stands in a block definition: "jov:Arc" and "jov:BlockArc" both give 7. The spelling
// here is free in its case, because the cache folds the names before it stores them.
constexpr OstrelObjectTypeName kObjectTypeNames[] = {
    {u"jov:DesignPoint", 0}, {u"jov:BlockDesignPoint", 0}, {u"jov:PtlPoint", 1},    {u"jov:BlockPtlPoint", 1},
    {u"jov:SheetPoint", 3},  {u"jov:BlockSheetPoint", 3},  {u"jov:Polyline", 4},    {u"jov:BlockPolyline", 4},
    {u"jov:Area", 5},        {u"jov:BlockArea", 5},        {u"jov:Breakline", 6},   {u"jov:BlockBreakline", 6},
    {u"jov:Arc", 7},         {u"jov:BlockArc", 7},         {u"jov:TextLabel", 10},  {u"jov:BlockTextLabel", 10},
    {u"jov:Circle", 11},     {u"jov:BlockCircle", 11},     {u"jov:BlockInsert", 13}, {u"jov:BlockBlockInsert", 13},
};

// Folds only the letters a to z and leaves other characters as they are, so the length never
// changes and the result does not depend on a locale. The cache and FindObjectType must both fold
// with this function, or names would stop matching.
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
    // Guards the cast to DexObject in ResolvePolylinePoints, where the linked record is held as a
    // void pointer: an id of another type must not get that far. Types 2, 9 and 39 pass, while 1,
    // 10 and 22 do not.
    return (type >= 2 && type <= 9) || type == 39;
}

} // namespace

// Fills the trie once from the table; afterwards it is only searched.
OstrelXmlElemReader::ObjectTypesCache::ObjectTypesCache()
{
    for (const OstrelObjectTypeName& entry : kObjectTypeNames) {
        const CJovStringW upper = OstrelUpperCase(CJovStringW(entry.name));
        // Without a node the name is skipped, and a later search for it finds nothing.
        if (auto* node = m_trie.MakeNode(upper.GetString(), upper.GetLength())) {
            node->value = entry.type;
        }
    }
}

// Expects a name already in upper case, since the trie holds only folded names. The optional keeps
// an unknown name apart from code 0, which is the valid code of a design point.
std::optional<std::uint16_t> OstrelXmlElemReader::ObjectTypesCache::Find(const CJovStringW& name) const
{
    return m_trie.Find(name.GetString(), name.GetLength());
}

// Binds no path yet: RegisterCallbacks has to follow with the document kind before parsing starts.
// The listener must not be null, because the start, end and progress handlers call it without a
// test.
OstrelXmlElemReader::OstrelXmlElemReader(IReaderListener* listener, bool fromString, std::int32_t linearUnit,
                                         std::int32_t angleUnit, std::int32_t volumeUnit)
    : OstrelXmlReader(fromString, linearUnit, angleUnit, volumeUnit), m_listener(listener),
      m_objectTypes(std::make_shared<ObjectTypesCache>())
{
}

OstrelXmlElemReader::~OstrelXmlElemReader() = default;

// The case of the letters a to z does not matter: "jov:area" and "JOV:Area" both become "JOV:AREA"
// and give 5.
std::optional<std::uint16_t> OstrelXmlElemReader::FindObjectType(const CJovStringW& name) const
{
    return m_objectTypes->Find(OstrelUpperCase(name));
}

// Wraps a member reader in the callback form the parser takes. The callback holds the bare address
// of this object, so it must not be called after the reader is gone. The parser argument goes
// unused, and the shared pointer keeps the element alive for the length of the call.
OstrelXmlElemReader::Callback OstrelXmlElemReader::Bind(void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&))
{
    return [this, reader](jov::XmlExpatHybridParser*, std::shared_ptr<jov::XmlElement> element) {
        (this->*reader)(element);
    };
}

void OstrelXmlElemReader::RegisterCallbacks(int kind)
{
    // Stays null for a job history and for unknown kinds; StartElement then accepts any root, and
    // OnOtherEndElement does not report unsolved references. The pointer may be kept because
    // string literals live as long as the program.
    m_expectedRoot = kind == DocumentTransaction         ? u"jov:Transaction"
        : kind == DocumentCoordinateSystems              ? u"jov:CoordinateSystemsCollection"
        : kind == DocumentExchange || kind == DocumentSettings ? u"jov:OLXML"
                                                         : nullptr;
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
    // Nothing is bound for a job history: the warning is all that comes of it here, and no
    // exception is raised by this method itself.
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
    // The number is the count of path names that follow, the root included, and has to be changed
    // together with them: 2 for the root and one child, 3 when a section stands between.
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadApplicationInfo), 2, root, u"jov:ApplicationInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadProjectInfo), 2, root, u"jov:ProjectInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadUnits), 2, root, u"jov:Units");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCoordSystemInfo), 3, root, u"jov:CoordSystems",
                     u"jov:CoordSystemInfo");
}

// Binds the widest set of paths. The shared Bind methods get true here, which makes them put the
// section names into the paths; the families bound directly below are those whose depth or place
// fits none of these tables.
void OstrelXmlElemReader::BindExchange()
{
    const char16_t* root = u"jov:OLXML";
    BindHead();
    BindEquipment(root, true);
    BindRawData(root, u"jov:ObservationSession");
    // The management lists lie one level deeper than most sections, so their paths have four
    // names: root, management, list and element.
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
    BindPlanEntities(root, true);
    BindSiteData(root, true);
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadOrientationJob), 3, root, u"jov:OrientationJobs",
                     u"jov:OrientationJob");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadScanningSession), 3, root, u"jov:ScanningSessions",
                     u"jov:ScanningSession");
    // BIM parts share the first four names of a path of six, so the table holds only the last two.
    // The project itself is not bound: it has to pass through OnOtherStartElement, which opens it
    // before its parts are read.
    struct BimBinding {
        void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&);
        const char16_t* section;
        const char16_t* element;
    };
    static const BimBinding bimBindings[] = {
        {&OstrelXmlElemReader::ReadBimModel, u"jov:BIMModels", u"jov:BIM3dModel"},
        {&OstrelXmlElemReader::ReadBimLayer, u"jov:BIMLayers", u"jov:BIMLayer"},
        {&OstrelXmlElemReader::ReadBimGroup, u"jov:BIMGroups", u"jov:BIMGroup"},
        {&OstrelXmlElemReader::ReadBimAttributeSet, u"jov:BIMAttributeSets", u"jov:BIMAttributeSet"},
        {&OstrelXmlElemReader::ReadBimElement, u"jov:BIMElements", u"jov:BIMElement"},
    };
    for (const BimBinding& binding : bimBindings) {
        RegisterCallback(Bind(binding.reader), 6, root, u"jov:BIMProjects", u"jov:BIMProject",
                         u"jov:BIMProjectData", binding.section, binding.element);
    }
    // Point clouds are not kept: their trees are built and dropped.
    RegisterCallback([](jov::XmlExpatHybridParser*, std::shared_ptr<jov::XmlElement>) {}, 3, root,
                     u"jov:PointCloudSets", u"jov:PointCloudSet");
}

// Uses the same readers as an exchange document but mostly without the section level: an element
// stands directly in its action, so "jov:OLXML", "jov:Tasks" and the like are missing from the
// paths. The shared Bind methods therefore get false.
void OstrelXmlElemReader::BindTransaction()
{
    const char16_t* root = u"jov:Transaction";
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadUnits), 3, root, u"jov:UpdateAction", u"jov:Units");
    BindDrawingAndRoads(root, false);
    BindPlanEntities(root, false);
    BindSiteData(root, false);
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadOrientationJob), 3, root, u"jov:UpdateAction",
                     u"jov:OrientationJob");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadScanningSession), 3, root, u"jov:UpdateAction",
                     u"jov:ScanningSession");
    BindEquipment(root, false);
    BindRawData(root, u"jov:UpdateAction");
    // The path ends at the action itself, so the reader gets the whole delete action as one tree
    // instead of one call for each entry in it.
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadDeleteAction), 2, root, u"jov:DeleteAction");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCoordSystemInfo), 3, root, u"jov:UpdateAction",
                     u"jov:CoordSystemInfo");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadLocation), 3, root, u"jov:UpdateAction", u"jov:Location");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadMaterial), 3, root, u"jov:UpdateAction", u"jov:Material");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadQuantity), 3, root, u"jov:UpdateAction", u"jov:Quantity");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadTask), 3, root, u"jov:UpdateAction", u"jov:Task");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadDependency), 3, root, u"jov:UpdateAction", u"jov:Dependency");
    // The session part of a transaction carries the head data that an exchange document has
    // directly below its root, hence the second place for these readers.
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
    // A null group means that the section holds the elements directly. A null updateElement means
    // that the element is not bound in a transaction. The two element names are kept apart because
    // they can differ, as with "jov:LineStyle" and "jov:LineCustomStyle".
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
        // One row gives at most one path. For line styles that is root, "jov:CustomStyles",
        // "jov:CustomLines", "jov:LineStyle" in an exchange document, four names, and root,
        // "jov:UpdateAction", "jov:LineCustomStyle" in a transaction, three names. Inserted images
        // have no update name and are passed over in a transaction.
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

// Equipment and observation infos stand in their sections of an exchange
// document and in "jov:UpdateAction" and "jov:TransactionSession" of a
// transaction; prism infos and measurement sessions only in an exchange
// document.
void OstrelXmlElemReader::BindEquipment(const char16_t* root, bool exchange)
{
    // The section is used only for an exchange document; in a transaction the two action names
    // take its place.
    struct Binding {
        void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&);
        const char16_t* section;
        const char16_t* element;
        bool inTransactions;
    };
    static const Binding bindings[] = {
        {&OstrelXmlElemReader::ReadController, u"jov:Controllers", u"jov:Controller", true},
        {&OstrelXmlElemReader::ReadDevice, u"jov:Devices", u"jov:Device", true},
        {&OstrelXmlElemReader::ReadDlRun, u"jov:DLRuns", u"jov:DLRun", true},
        {&OstrelXmlElemReader::ReadGpsAntennaSetting, u"jov:AntennaSettings", u"jov:GPSAntennaSetting", true},
        {&OstrelXmlElemReader::ReadObservationInfo, u"jov:ObservationInfos", u"jov:ObservationInfo", true},
        {&OstrelXmlElemReader::ReadMeasurementSession, u"jov:MeasurementSessions", u"jov:MeasurementSession",
         false},
        {&OstrelXmlElemReader::ReadPrismInfo, u"jov:PrismInfos", u"jov:PrismInfo", false},
    };
    for (const Binding& binding : bindings) {
        if (exchange) {
            RegisterCallback(Bind(binding.reader), 3, root, binding.section, binding.element);
        } else if (binding.inTransactions) {
            // Two paths lead to the same reader, so a controller is read alike whether it stands
            // in the update or in the session part.
            RegisterCallback(Bind(binding.reader), 3, root, u"jov:UpdateAction", binding.element);
            RegisterCallback(Bind(binding.reader), 3, root, u"jov:TransactionSession", binding.element);
        }
    }
}

// Raw observations stand in "jov:ObservationSession" of an exchange document
// and in "jov:UpdateAction" of a transaction.
void OstrelXmlElemReader::BindRawData(const char16_t* root, const char16_t* parent)
{
    struct Binding {
        void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&);
        const char16_t* element;
    };
    static const Binding bindings[] = {
        {&OstrelXmlElemReader::ReadRawNoteElement, u"jov:RawNote"},
        {&OstrelXmlElemReader::ReadTsRawBsElement, u"jov:TSRawBS"},
        {&OstrelXmlElemReader::ReadTsRawBkbElement, u"jov:TSRawBKB"},
        {&OstrelXmlElemReader::ReadTsRawFsElement, u"jov:TSRawFS"},
        {&OstrelXmlElemReader::ReadTsRawSsElement, u"jov:TSRawSS"},
        {&OstrelXmlElemReader::ReadTsRawMlmElement, u"jov:TSRawMlm"},
        {&OstrelXmlElemReader::ReadTsRawStakeoutElement, u"jov:TSRawStakeout"},
        {&OstrelXmlElemReader::ReadTsRawStnElement, u"jov:TSRawStn"},
        {&OstrelXmlElemReader::ReadTsRawResShotElement, u"jov:TSRawResShot"},
        {&OstrelXmlElemReader::ReadDlRawDataSight, u"jov:DLRawDataSight"},
        {&OstrelXmlElemReader::ReadGpsBaseStation, u"jov:GPSBaseStation"},
        {&OstrelXmlElemReader::ReadGpsOffsetAzimuthDistance, u"jov:GPSOffsetAzimuthDistance"},
        {&OstrelXmlElemReader::ReadGpsOffsetPtl, u"jov:GPSOffsetPtl"},
        {&OstrelXmlElemReader::ReadGpsOffsetTwoDistances, u"jov:GPSOffsetTwoDistances"},
        {&OstrelXmlElemReader::ReadGpsPosition, u"jov:GPSPosition"},
    };
    for (const Binding& binding : bindings) {
        // The depth can be fixed at 3 because both possible parents stand directly below their
        // root.
        RegisterCallback(Bind(binding.reader), 3, root, parent, binding.element);
    }
}

// Plan entities stand in "jov:PlanEntities" of an exchange document and
// directly in "jov:UpdateAction" of a transaction; the objects of a block
// definition in its "jov:Objects" under their block names.
void OstrelXmlElemReader::BindPlanEntities(const char16_t* root, bool exchange)
{
    struct Binding {
        void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&);
        const char16_t* name;
        const char16_t* blockName;
    };
    static const Binding bindings[] = {
        {&OstrelXmlElemReader::ReadDesignPoint, u"jov:DesignPoint", u"jov:BlockDesignPoint"},
        {&OstrelXmlElemReader::ReadSheetPoint, u"jov:SheetPoint", u"jov:BlockSheetPoint"},
        {&OstrelXmlElemReader::ReadPolyline, u"jov:Polyline", u"jov:BlockPolyline"},
        {&OstrelXmlElemReader::ReadArea, u"jov:Area", u"jov:BlockArea"},
        {&OstrelXmlElemReader::ReadBreakline, u"jov:Breakline", u"jov:BlockBreakline"},
        {&OstrelXmlElemReader::ReadTextLabel, u"jov:TextLabel", u"jov:BlockTextLabel"},
        {&OstrelXmlElemReader::ReadCircle, u"jov:Circle", u"jov:BlockCircle"},
        {&OstrelXmlElemReader::ReadArc, u"jov:Arc", u"jov:BlockArc"},
        {&OstrelXmlElemReader::ReadBlockInsert, u"jov:BlockInsert", u"jov:BlockBlockInsert"},
    };
    // Each row gives two paths to one reader, so a reader has to cope with both the plain and the
    // block name. "jov:BlockDefinition" itself must stay unbound: OnOtherStartElement opens the
    // definition, and its objects are read while it is open.
    for (const Binding& binding : bindings) {
        if (exchange) {
            RegisterCallback(Bind(binding.reader), 3, root, u"jov:PlanEntities", binding.name);
            RegisterCallback(Bind(binding.reader), 5, root, u"jov:BlockDefinitions", u"jov:BlockDefinition",
                             u"jov:Objects", binding.blockName);
        } else {
            RegisterCallback(Bind(binding.reader), 3, root, u"jov:UpdateAction", binding.name);
            RegisterCallback(Bind(binding.reader), 5, root, u"jov:UpdateAction", u"jov:BlockDefinition",
                             u"jov:Objects", binding.blockName);
        }
    }
}

// Surfaces (their draw properties: the rest is streamed), planes,
// calibrations, regions, object lists and reports.
void OstrelXmlElemReader::BindSiteData(const char16_t* root, bool exchange)
{
    struct Binding {
        void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&);
        const char16_t* section;
        const char16_t* element;
        bool inTransactions;
    };
    static const Binding bindings[] = {
        {&OstrelXmlElemReader::ReadPlane, u"jov:Planes", u"jov:Plane", true},
        {&OstrelXmlElemReader::ReadRegion, u"jov:Regions", u"jov:Region", true},
        {&OstrelXmlElemReader::ReadObjectList, u"jov:ObjectLists", u"jov:ObjectList", true},
        {&OstrelXmlElemReader::ReadFieldReport, u"jov:FieldReports", u"jov:FieldReport", true},
        {&OstrelXmlElemReader::ReadStakeReportConfig, u"jov:StakeReportConfigs", u"jov:StakeReportConfig", false},
        {&OstrelXmlElemReader::ReadStakeReport, u"jov:StakeReports", u"jov:StakeReport", false},
    };
    for (const Binding& binding : bindings) {
        if (exchange) {
            RegisterCallback(Bind(binding.reader), 3, root, binding.section, binding.element);
        } else if (binding.inTransactions) {
            RegisterCallback(Bind(binding.reader), 3, root, u"jov:UpdateAction", binding.element);
        }
    }
    // Only children of a surface are bound, four names deep. "jov:Surface" itself must not be,
    // since a bound element is built as a whole tree and would no longer reach
    // OnOtherStartElement, which starts the streamed reading of points and triangles.
    if (exchange) {
        RegisterCallback(Bind(&OstrelXmlElemReader::ReadSurfaceLineDrawProperties), 4, root, u"jov:Surfaces",
                         u"jov:Surface", u"jov:DrawLineProperties");
        RegisterCallback(Bind(&OstrelXmlElemReader::ReadSurfaceAreaDrawProperties), 4, root, u"jov:Surfaces",
                         u"jov:Surface", u"jov:AreaDrawProperties");
        RegisterCallback(Bind(&OstrelXmlElemReader::ReadEquipmentCalibrations), 2, root,
                         u"jov:EquipmentCalibrations");
    } else {
        RegisterCallback(Bind(&OstrelXmlElemReader::ReadSurfaceLineDrawProperties), 4, root, u"jov:UpdateAction",
                         u"jov:Surface", u"jov:DrawLineProperties");
    }
}

// The collection has a root of its own, so the head paths, which begin with "jov:OLXML", would not
// match here and are not bound. Ellipsoids, datums and grids each go to a reader made for the
// collection.
void OstrelXmlElemReader::BindCoordinateSystems()
{
    const char16_t* root = u"jov:CoordinateSystemsCollection";
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCollectionEllipsoid), 3, root, u"jov:Ellipsoids",
                     u"jov:EllipsoidDefinition");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCollectionDatum), 3, root, u"jov:Datums", u"jov:Datum");
    RegisterCallback(Bind(&OstrelXmlElemReader::ReadCollectionGrid), 3, root, u"jov:Grids", u"jov:Grid");
}

// The head of an exchange document and its first coordinate system.
void OstrelXmlElemReader::BindSettings()
{
    BindHead();
    // This is the same path that BindHead ties to ReadCoordSystemInfo; the two have to be changed
    // together, or the reading would no longer stop at the element it is meant for.
    SetStopPath(3, u"jov:OLXML", u"jov:CoordSystems", u"jov:CoordSystemInfo");
}

// Runs for an element outside the bound paths, before its content. The record it opens, if any, is
// set up first, and the listener is told afterwards.
void OstrelXmlElemReader::OnOtherStartElement(const CJovStringW& name)
{
    m_innermostOther = true;
    // Text gathered for the parent so far is dropped here; otherwise it would be appended to this
    // child when the child ends.
    m_streamText.Empty();
    // The list names count only inside an open surface; elsewhere "jov:Positions" and
    // "jov:Triangles" have no special meaning.
    if (m_surface) {
        if (name.Compare(u"jov:Positions") == 0) {
            BeginSurfaceList(SurfaceList::Positions);
        } else if (name.Compare(u"jov:Triangles") == 0) {
            BeginSurfaceList(SurfaceList::Triangles);
        } else if (name.Compare(u"jov:Surface") == 0) {
            BeginSurface();
        }
    } else if (name.Compare(u"jov:Surface") == 0) {
        BeginSurface();
    } else if (name.Compare(u"jov:BlockDefinition") == 0) {
        BeginBlockDefinition();
    } else if (name.Compare(u"jov:PlanEntities") == 0) {
        // Vertices still waiting from before the section are forgotten, so that the end of the
        // section resolves only polylines read within it.
        m_polylinePoints.clear();
    } else if (name.Compare(u"jov:BIMProject") == 0) {
        BeginBimProject();
    }
    // A refusal by the listener is an error of the whole reading, not a way to skip the element.
    if (!m_listener->OnOtherElementStart(name)) {
        ThrowError(kElemReaderSource, __LINE__,
                   jov_text::Format(u"Unspecified error on processing Element %s in sax mode", name.GetString()));
    }
}

// Checks the root once for each document, then notes what the handlers below need and lets the
// base class decide between a bound tree and OnOtherStartElement.
void OstrelXmlElemReader::StartElement(const CJovStringW& name, const XmlAttributeMap& attributes)
{
    if (!m_rootSeen) {
        m_rootSeen = true;
        if (m_expectedRoot && name.Compare(m_expectedRoot) != 0) {
            // A text parsed from memory has no path, so the message needs a substitute: "The XML
            // text is no exchange document: its root element is a, not jov:OLXML".
            const CJovStringW document = GetDocumentPath().IsEmpty() ? CJovStringW(u"The XML text") : GetDocumentPath();
            // The root's line is not the current element's yet.
            const auto line = std::int64_t(GetCurrentLineNumber());
            const CJovStringW text = jov_text::Format(u"%s is no exchange document: its root element is %s, not %s",
                                                      document.GetString(), name.GetString(), m_expectedRoot);
            DexXmlImportLogger::LogErrorCopy(severityFatal, line, text);
            throw Exception(text, kElemReaderSource, __LINE__, line, severityFatal);
        }
    }
    // OnOtherStartElement sets it again when the element is no sub-tree's.
    m_innermostOther = false;
    // The map belongs to the caller and is valid only during this call. The pointer lets methods
    // reached through the base class see the attributes without having them as a parameter.
    m_openingAttributes = &attributes;
    // Clears the pointer on each way out, also when the base class throws, so that it never points
    // to a map that is gone. It holds a reference to the member, not a copy, because the member
    // itself has to be reset.
    struct Opened {
        const XmlAttributeMap*& attributes;
        ~Opened() { attributes = nullptr; }
    } opened{m_openingAttributes};
    OstrelXmlReader::StartElement(name, attributes);
}

// The text of a surface's, a block definition's or a BIM project's own
// children is kept for the element that holds it; the lists of a surface go
// to their parser.
void OstrelXmlElemReader::CharacterData(const CJovStringW& text)
{
    // Text inside a bound tree, or outside the three streamed kinds of record, is the base class's
    // matter.
    if (!m_innermostOther || (!m_surface && !m_blockDefinition && !m_bimProject)) {
        OstrelXmlReader::CharacterData(text);
        return;
    }
    // List text is passed on as it arrives and is not gathered, so the limit below does not apply
    // to it. A piece can end in the middle of a number, which the list parser has to bear.
    if (m_surfaceList.kind != SurfaceList::None) {
        FeedSurfaceList(text.GetString(), std::size_t(text.GetLength()));
        return;
    }
    // Both lengths are widened to 64 bits first, so the sum cannot overflow. A text of exactly the
    // limit is accepted: with a limit of 100, 60 characters plus 40 pass, and 60 plus 41 are
    // reported.
    if (std::uint64_t(m_streamText.GetLength()) + std::uint64_t(text.GetLength()) >
        jov_options::GetSdkOptions().maxElementText) {
        Report(kElemReaderSource, __LINE__, severityFatal,
               CJovStringW(u"Text of an element outside the bound paths is too long"));
    }
    m_streamText += text;
}

// Gives the element its gathered text, lets the innermost open record take it, and tells the
// listener last, when the element's effect is already in place.
void OstrelXmlElemReader::OnOtherEndElement(const std::shared_ptr<jov::XmlElement>& element)
{
    const CJovStringW& name = element->GetName();
    // Text that follows this end tag belongs to the parent and is not gathered as streamed text;
    // it goes to the base class.
    m_innermostOther = false;
    if (!m_streamText.IsEmpty()) {
        // Has to come before the handlers below, which get only the element and would otherwise
        // miss its text.
        element->AppendText(m_streamText);
        m_streamText.Empty();
    }
    // An open surface, block definition or BIM project takes its elements itself, so the default
    // layer and the plan entities are looked at only when none of them is open.
    if (m_surface) {
        EndSurfaceElement(element);
    } else if (m_blockDefinition) {
        EndBlockDefinitionElement(element);
    } else if (m_bimProject) {
        EndBimProjectElement(element);
    } else if (name.Compare(u"jov:DefaultLayer") == 0) {
        const CJovStringW idRef = element->GetRequiredAttribute(CJovStringW(u"idRef"));
        ObjectId id;
        // The type test protects the cast to DexLayer on the next line. An unreadable id, another
        // type or a layer not linked gives null, and the listener is still called with it.
        void* layer = ParseObjectId(idRef, id) && id.type == 22 ? FindLinked(id) : nullptr;
        m_listener->OnDefaultLayer(static_cast<DexLayer*>(layer));
    } else if (name.Compare(u"jov:PlanEntities") == 0) {
        // Done at the end of the section rather than at each polyline, because a polyline may
        // refer to a point that stands after it.
        if (!ResolvePolylinePoints()) {
            ThrowError(kElemReaderSource, __LINE__,
                       CJovStringW(u"Not all points in polylines are successfully resolved"));
        }
    }
    // At the end of the root no further record can come, so a reference still open can no longer
    // be solved.
    if (m_expectedRoot && name.Compare(m_expectedRoot) == 0) {
        ReportUnsolvedReferences();
    }
    if (!m_listener->OnOtherElementEnd(element)) {
        ThrowError(kElemReaderSource, __LINE__,
                   jov_text::Format(u"Unspecified error on processing Element %s in sax mode", name.GetString()));
    }
}

// Makes the reader ready for another document: the root is checked anew and records left half read
// are dropped. The bound paths and the expected root are not touched here.
void OstrelXmlElemReader::Reset(const char* encoding)
{
    m_rootSeen = false;
    DropOpenRecords();
    OstrelXmlReader::Reset(encoding);
}

// The fraction is cut off: 42.9 is reported as 42 of 100. The percentage must not be negative,
// since converting -1 or less to an unsigned integer is undefined.
void OstrelXmlElemReader::OnProgress(double percent, const CJovStringW&, bool)
{
    m_listener->OnProgress(kProgressDataType, std::uint64_t(percent), 100);
}

// Turns the stored points into vertices, in their stored order, either for one polyline or, with
// null, for those still waiting. A polyline without an entry is left as it is.
bool OstrelXmlElemReader::ResolvePolylinePoints(const DexPolyLine* only)
{
    auto entry = only != nullptr ? m_polylinePoints.find(only) : m_polylinePoints.begin();
    while (entry != m_polylinePoints.end()) {
        // The map is keyed by pointers to const, but its polylines are still being built, so the
        // const is taken off to add the vertices.
        auto* polyline = const_cast<DexPolyLine*>(entry->first);
        const PolylineVertices& vertices = entry->second;
        // Counts the vertices already there plus those waiting. It is an upper bound, since a
        // point that is not found adds none.
        polyline->ReserveVertices(std::size_t(polyline->GetReferenceCount()) + vertices.points.size());
        for (const PolylinePoint& point : vertices.points) {
            // A point made for this line alone is numbered from 1, and 0 means that the point is
            // named by its id. So 1 takes the first entry of vertices.own and 3 the third.
            if (point.own != 0) {
                polyline->AddReference(vertices.own[point.own - 1], point.bulge, point.gap);
                continue;
            }
            // An unsuitable type, the number 0 and an id that is not linked all end in null and
            // are treated alike.
            void* object = IsPlanObjectType(point.id.type) && point.id.number != 0 ? FindLinked(point.id) : nullptr;
            if (object == nullptr) {
                // The rest of the line and of the document still count.
                const CJovStringW text = jov_text::Format(
                    u"Polyline %s: point %s not found, the vertex is left out",
                    polyline->GetName().IsEmpty() ? u"without name" : polyline->GetName().GetString(),
                    point.id.number == 0 ? u"with an unreadable id" : ObjectIdText(point.id).GetString());
                // The line given is the one stored for the polyline, so several missing points of
                // one polyline are reported at the same place.
                DexXmlImportLogger::LogErrorCopy(severityError, vertices.line, text);
                NoteSeverity(severityError, vertices.line);
                continue;
            }
            // The address passed through a void pointer, which the cast cannot adjust: the record
            // must have been linked by its DexObject address.
            polyline->AddReference(static_cast<DexObject*>(object), point.bulge, point.gap);
        }
        // Erasing gives the next entry, which keeps the walk valid, and it ensures that a second
        // call does not add the same vertices again.
        entry = m_polylinePoints.erase(entry);
        // The next entry belongs to another polyline, which must not be touched when only one was
        // asked for.
        if (only != nullptr) {
            break;
        }
    }
    return true;
}

// Removes what waits on a record that is being dropped, by its address alone; the record is not
// accessed. OstrelPendingGuard calls this from its destructor, where an escaping exception would
// end the program. It walks through the pending requests and rebuilds the link table, so it suits
// the rare failure and not each record.
void OstrelXmlElemReader::WithdrawTarget(const void* target)
{
    for (auto request = m_pending.begin(); request != m_pending.end();) {
        // The walk goes on after a match, because one record can wait for several references.
        if (request->second->target == target) {
            request = m_pending.erase(request);
        } else {
            ++request;
        }
    }
    // The target may be any record: the cast only makes a key for the search, and nothing is
    // erased when no polyline has that address.
    m_polylinePoints.erase(static_cast<const DexPolyLine*>(target));
    m_drawnByCode.erase(target);
    // A dropped record that was linked already (an object of a refused
    // block definition) must not be found under its id any more.
    m_linked.RemoveObject(target);
}

// Moves the open requests of one record to another, for content that changes its place before its
// references are solved. Only m_pending is changed; polyline points, code entries and links keep
// the old address. The old address is only compared, never followed.
void OstrelXmlElemReader::RetargetRequests(const void* from, void* to)
{
    for (auto& request : m_pending) {
        if (request.second->target == from) {
            request.second->target = to;
        }
    }
}

// Remembers requests whose record may yet be dropped by others. The weak pointer does not keep the
// record alive, and the address is stored beside it because an expired pointer can no longer give
// one.
void OstrelXmlElemReader::WatchRequests(const boost::weak_ptr<const void>& owner, const void* target)
{
    m_watchedRequests.emplace_back(owner, target);
}

// Withdraws the requests of watched records that no longer exist; those of living ones stay open
// and are not watched any more. Since the withdrawal goes by address, it has to run before a new
// record with open requests can take the place of a freed one.
void OstrelXmlElemReader::SettleWatchedRequests()
{
    // The list is emptied before the loop, so a watch added meanwhile would be kept for the next
    // call. The clear is needed because a moved-from vector has no promised content.
    auto watched = std::move(m_watchedRequests);
    m_watchedRequests.clear();
    for (const auto& [owner, target] : watched) {
        if (owner.expired()) {
            WithdrawTarget(target);
        }
    }
}

// Polyline points waiting in m_polylinePoints are not included, so 0 does not mean that the
// polylines are complete.
std::size_t OstrelXmlElemReader::GetPendingRequestCount() const
{
    return m_pending.size();
}

} // namespace jov::ie
