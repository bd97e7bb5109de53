#pragma once

// The reader of the exchange XML format: binds the element paths of a
// document kind to element readers, hands every record they build to its
// listener, streams the elements outside those paths to the listener one by
// one, links read records under their ids and completes the references that
// wait for an id (the data solver).
//
// The linked-object table keeps the type code of the record beside its
// pointer: a record is linked with the code of its own kind, and an id whose
// prefix names another kind does not find it. Plan objects (codes 2 to 9 and
// 39) are linked as DexObject pointers, raw records (25 to 28) as
// IDexRawDataInterface pointers, every other kind as a pointer to its own
// record class.

#include "reader/OstrelLinkTable.h"
#include "reader/OstrelXmlReader.h"

#include "jovsys/jov_systime.h"
#include "jovxml/XmlTagAlphabet.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jov::ie {

class DexAlignment;
class DexArea;
class DexAttributeDescription;
class DexBlockDefinition;
class DexDesignPoint;
class DexObject;
class DexOffsetStation;
class DexPlane;
class DexSurface;
class DexTransmitterData;
class DexTransmitterInfo;
class DexZelvioCalibration;
struct DexRegionBound;
class DexBackgroundImage;
class DexBreakline;
class DexCodeValues;
class DexCurve;
class DexCustomPointSymbol;
class DexCustomStyle;
class DexDrawAreaProperties;
class DexDrawLineProperties;
class DexDrawPointProperties;
class DexExternalDataFile;
class DexIntersectionPoint;
class DexLine2D;
class DexLongSection;
class DexQuickCode;
class DexRoadString;
class DexRoadStringPair;
class DexRoadTemplate;
class DexSpiral;
class DexStaEquation;
class DexTemplateSegment;
class IDexAlignmentPart;
class IDexAlignmentStaEq;
class DexObservationInfo;
class DexPhotoNote;
class DexPolyLine;
class DexPosition2D;
class DexPosition3D;
class DexPositionWithBulge;
class DexPrismInfo;
class DexStation;
class DexAdditionalResectionData;
class DexCodesDataInterface;
class DexPhotoNotes;
class DexDLRawData;
class DexGpsBaseStation;
class DexGpsCoordCovMatrix;
class DexGpsDop;
class DexGpsOffset;
class DexGpsPosition;
class IDexGpsRawDataInterface;
class DexTSRawBackSightBase;
class DexTSRawRefDirection;
class DexTSRawRefDirectionShot;
class DexTSRawRefLine;
class DexTSRawRefLineShot;
class DexTSRawRefShotBase;
class DexTSRawResection;
class DexTSRawResShot;
class DexTSRawData;
class DexTSRawDataSightInterface;
class DexTSRawFS;
class IDexTSRawDataInterface;
struct DexTSSessionPattern;
struct DexTSSurveyorInfo;
struct DexTSWeatherInfo;
class DexBimAttribute;
class DexBimProject;
class DexCameraCalibration;
class DexExternalOrientation;
class DexImageOrientation;
class DexLocalization;
class DexLocalizationPoint;
class DexNamedPosition2D;
class DexOrientationCalculationResults;
class DexOrientationPoint;
class DexOrientationSession;
class DexScanningPoint;
class DexStereoPair;
class DexTSCameraCalibration;
class DexTSSettingInformation;

namespace cs_utils {
class CorrectionTable;
class DexDatum;
class DexDatumTransformation;
class DexEllipsoidDefinition;
class DexGeoid;
class DexGrid;
class DexGrid2Ground;
class DexProjection;
class DexRegionalGeoid;
class IDexCsUnitsInterface;
struct Bounds;
struct CustomTransformation;
struct Grid2GroundOrigin;
struct HelmertBlock;
struct HelmertParameters;
struct HelmertTimeDependentParameters;
struct MolodenskyBadekasParameters;
struct MolodenskyBLHParameters;
struct ProjectionTable;
struct TablePassport;
} // namespace cs_utils

namespace detail {
class OstrelPendingGuard;
}

class OstrelXmlElemReader : public OstrelXmlReader {
public:
    class IReaderListener;

    // Document kinds of RegisterCallbacks.
    enum DocumentKind : int {
        DocumentExchange = 0,
        DocumentTransaction = 1,
        DocumentCoordinateSystems = 2,
        DocumentJobHistory = 3,
        DocumentSettings = 4,
    };

    // A reference that waits for its id to be linked.
    struct OlxmlRequest {
        ObjectId id;
        std::int32_t kind = 0;
        void* target = nullptr;
        std::uint64_t value = 0;
        bool solved = false;
        // Named once as unsolved at the end of a document, with the line of
        // the element that made it.
        bool reported = false;
        std::int64_t line = 0;
    };
    using RequestPtr = boost::shared_ptr<OlxmlRequest>;

    // One delete action of a transaction document: the measurement session
    // it belongs to, its time in local calendar fields and the ids it
    // deletes as (type code, decimal number) pairs.
    class DeleteAction {
    public:
        using Element = std::pair<std::int32_t, jov_text::CJovStringW>;

        DeleteAction(const jov_text::CJovStringW& sessionId, const jov::sys::SystemTime& time)
            : m_sessionId(sessionId), m_time(time)
        {
        }
        const jov_text::CJovStringW& GetSessionId() const { return m_sessionId; }
        const jov::sys::SystemTime& GetTime() const { return m_time; }
        const std::vector<Element>& GetElements() const { return m_elements; }
        // Replaces the whole list.
        void SetElements(std::vector<Element> elements) { m_elements = std::move(elements); }

    private:
        jov_text::CJovStringW m_sessionId;
        jov::sys::SystemTime m_time;
        std::vector<Element> m_elements;
    };

    // Element names of plan entities (case ignored) to the object type code
    // their object is created from.
    class ObjectTypesCache {
    public:
        ObjectTypesCache();
        std::optional<std::uint16_t> Find(const jov_text::CJovStringW& name) const;

    private:
        jov::Trie<jov::XmlTagAlphabet> m_trie;
    };

    OstrelXmlElemReader(IReaderListener* listener, bool fromString, std::int32_t linearUnit, std::int32_t angleUnit,
                        std::int32_t volumeUnit);
    ~OstrelXmlElemReader() override;

    IReaderListener* GetListener() const { return m_listener; }

    // Binds the element readers of one document kind.
    void RegisterCallbacks(int kind);

    void OnOtherStartElement(const jov_text::CJovStringW& name) override;
    void OnOtherEndElement(const std::shared_ptr<jov::XmlElement>& element) override;
    // The text of the elements outside the bound paths reaches the parser's
    // own handling only inside a sub-tree; while a surface or a block
    // definition is open the reader takes the text of its own children.
    void StartElement(const jov_text::CJovStringW& name, const XmlAttributeMap& attributes) override;
    void CharacterData(const jov_text::CJovStringW& text) override;
    // Surfaces, block definitions and BIM projects are read as they stream
    // past.
    bool WantsOtherText() const override
    {
        return m_innermostOther && (m_surface || m_blockDefinition || m_bimProject);
    }
    // Also drops a surface or block definition a failed read left open.
    void Reset(const char* encoding) override;
    void OnProgress(double percent, const jov_text::CJovStringW& name, bool outside) override;

    // Adds the pending polyline points to their polylines; false at the
    // first point whose id is not linked to a plan object. With a polyline
    // given, only that one's points.
    bool ResolvePolylinePoints(const DexPolyLine* only = nullptr);

    // ---- words ----
    static int ParseLinearUnit(const jov_text::CJovStringW& word);
    static int ParseAngleUnit(const jov_text::CJovStringW& word);
    static int ParseVolumeUnit(const jov_text::CJovStringW& word);
    static int ParseValueUnits(const jov_text::CJovStringW& word);
    static int ParseScaleUnit(const jov_text::CJovStringW& word);
    static int ParseImageFormat(const jov_text::CJovStringW& word);
    static int ParseCurrentState(const jov_text::CJovStringW& word);
    static bool ParseClockwise(const jov_text::CJovStringW& word);
    static int ParsePressureUnit(const jov_text::CJovStringW& word);
    static int ParseTemperatureUnit(const jov_text::CJovStringW& word);
    static int ParseCoordinateKind(const jov_text::CJovStringW& word);

    // ---- ids, linking and references ----
    // The reference attributes' names, asked of almost every record: made once.
    static const jov_text::CJovStringW& IdRefAttributeName();
    static const jov_text::CJovStringW& CsIdRefAttributeName();
    // "id", else "idRef" (isReference true); neither is an error.
    static jov_text::CJovStringW ReadIdAttribute(const jov::XmlElement::Ptr& element, bool* isReference = nullptr);
    static bool TryReadIdAttribute(const jov::XmlElement::Ptr& element, jov_text::CJovStringW& id,
                                   bool* isReference = nullptr);

    // Links the object, whose own kind is `type`, under the id, tells the
    // listener and hands the requests waiting for the id to the solver.
    void LinkObject(const jov_text::CJovStringW& id, void* object, std::int32_t type);
    void AddPendingReference(void* target, std::int32_t kind, const jov_text::CJovStringW& id, std::uint64_t value);
    // The "idRef" of an optional reference element; false, after a warning
    // naming the element, when it has none or an empty one.
    bool TryReadReferenceId(const jov::XmlElement::Ptr& element, jov_text::CJovStringW& idRef);
    // At the end of the document: every reference whose id was never
    // linked is named, with the record that made it where that is known.
    void ReportUnsolvedReferences();
    // The object linked under the id, null when the id does not parse or
    // names nothing linked of its prefix's kind.
    void* FindLinkedObject(const jov_text::CJovStringW& id) const;
    // The same, and null unless the id's prefix is that of `type`.
    void* FindLinkedObject(const jov_text::CJovStringW& id, std::int32_t type) const;

    void LinkBreakline(const boost::shared_ptr<DexBreakline>& breakline, const jov_text::CJovStringW& id);
    void LinkObservationInfo(const boost::shared_ptr<DexObservationInfo>& info, const jov_text::CJovStringW& id);
    boost::shared_ptr<DexBreakline> FindBreakline(const jov_text::CJovStringW& id) const;
    boost::shared_ptr<DexObservationInfo> FindObservationInfo(const jov_text::CJovStringW& id) const;

    void MarkDrawnByCode(const void* object) { m_drawnByCode.insert(object); }
    bool IsDrawnByCode(const void* object) const { return m_drawnByCode.count(object) != 0; }

    std::optional<std::uint16_t> FindObjectType(const jov_text::CJovStringW& name) const;

    // A record that an element reader made and then dropped (refused by the
    // listener, or abandoned on an error) takes back its pending requests,
    // its polyline points and its link, so that nothing is written into it
    // or refers to it later.
    void WithdrawTarget(const void* target);

    // The requests waiting on `from` wait on `to` from now on: a record
    // read into a temporary and then copied into its owner keeps them.
    void RetargetRequests(const void* from, void* to);
    // Requests on `target`, which lives as long as `owner`, are withdrawn
    // when the element being read ends and nobody keeps the owner.
    void WatchRequests(const boost::weak_ptr<const void>& owner, const void* target);
    // Withdraws the watched requests of owners that are gone.
    void SettleWatchedRequests();
    // Links a shared record and keeps it for the rest of the read: later
    // references by id may reach it whether or not the listener keeps it.
    template <class Record>
    void LinkKept(const jov_text::CJovStringW& id, const boost::shared_ptr<Record>& record, std::int32_t type)
    {
        LinkObject(id, record.get(), type);
        m_keptRecords.push_back(record);
    }

    // Number of requests still waiting for their ids.
    std::size_t GetPendingRequestCount() const;

    // ---- coordinates, photo notes, polyline points ----
    void ReadPosition3D(DexPosition3D& position, const jov::XmlElement::Ptr& element) const;
    void ReadPosition2D(DexPosition2D& position, const jov::XmlElement::Ptr& element) const;
    void ReadPositionWithBulge(DexPositionWithBulge& position, const jov::XmlElement::Ptr& element) const;
    void ReadBlh(DexPosition3D& position, const jov::XmlElement::Ptr& element) const;
    void ReadNeh(DexPosition3D& position, const jov::XmlElement::Ptr& element) const;
    void ReadPosition3DElement(DexStation& station, const jov::XmlElement::Ptr& element, bool skipEmpty) const;
    static bool HasEmptyCoordinates(const jov::XmlElement::Ptr& element);
    void ReadPhotoNote(DexPhotoNote& note, const jov::XmlElement::Ptr& element) const;
    void AddPolylinePoint(DexPolyLine* polyline, const jov_text::CJovStringW& pointId, double bulge, bool gap);
    // A vertex of its own in a polyline of point references: it waits with
    // the references so that the vertices keep their document order.
    void AddPolylineOwnPoint(DexPolyLine* polyline, const boost::shared_ptr<DexObject>& point, double bulge,
                             bool gap);

    // ---- plan entities ----
    // Makes the record of a plan entity element, hands it to the open block
    // definition or to the listener and links it; null for the line kinds.
    DexObject* CreatePlanObject(const jov_text::CJovStringW& name, const jov_text::CJovStringW& id,
                                const jov_text::CJovStringW& dataset);
    void ReadObjectCommon(DexObject& object, const jov::XmlElement::Ptr& element);
    void ReadLayerReference(DexObject& object, const jov::XmlElement::Ptr& element, const jov_text::CJovStringW& tag);
    void ReadStation(DexStation& station, const jov::XmlElement::Ptr& element, bool skipEmpty) const;
    bool ParsePointAttributes(DexStation& station, const jov_text::CJovStringW& text) const;
    void ReadDesignPoint(const jov::XmlElement::Ptr& element);
    void ReadDesignPointContent(DexDesignPoint& point, const jov::XmlElement::Ptr& element);
    void ReadSheetPoint(const jov::XmlElement::Ptr& element);
    void ReadOffsetStation(DexOffsetStation& station, const jov::XmlElement::Ptr& element) const;
    void ReadPolyline(const jov::XmlElement::Ptr& element);
    void ReadArea(const jov::XmlElement::Ptr& element);
    void ReadBreakline(const jov::XmlElement::Ptr& element);
    void ReadPlanBreakline(const jov::XmlElement::Ptr& element);
    void ReadSurfaceBreakline(const jov::XmlElement::Ptr& element, const jov_text::CJovStringW& surfaceName);
    void ReadPolylinePoints(DexPolyLine& line, const jov::XmlElement::Ptr& element);
    static int ParseBreaklineType(const jov_text::CJovStringW& word);
    static bool HasPointReferences(const jov::XmlElement::Ptr& element);
    void ReadTextLabel(const jov::XmlElement::Ptr& element);
    void ReadCircle(const jov::XmlElement::Ptr& element);
    void ReadArc(const jov::XmlElement::Ptr& element);
    void ReadBlockInsert(const jov::XmlElement::Ptr& element);
    // (horizontal, vertical) of an insertion word.
    static std::pair<int, int> ParseInsertionPoint(const jov_text::CJovStringW& word);

    // ---- transactions ----
    void ReadDeleteAction(const jov::XmlElement::Ptr& element);
    void ReadDeleteElements(DeleteAction& action, const jov::XmlElement::Ptr& element) const;
    void SplitDeleteElements(const jov_text::CJovStringW& text, std::vector<DeleteAction::Element>& elements) const;

    // ---- surfaces, planes and block definitions (streamed) ----
    void BeginSurface();
    void EndSurfaceElement(const jov::XmlElement::Ptr& element);
    void ReadSurfaceLineDrawProperties(const jov::XmlElement::Ptr& element);
    void ReadSurfaceAreaDrawProperties(const jov::XmlElement::Ptr& element);
    void ReadPlane(const jov::XmlElement::Ptr& element);
    void BeginBlockDefinition();
    void EndBlockDefinitionElement(const jov::XmlElement::Ptr& element);

    // ---- calibrations ----
    void ReadEquipmentCalibrations(const jov::XmlElement::Ptr& element);
    void ReadTransmitterData(DexTransmitterData& data, const jov::XmlElement::Ptr& element) const;
    void ReadTransmitterInfo(DexTransmitterInfo& info, const jov::XmlElement::Ptr& element);
    void ReadZelvioCalibration(DexZelvioCalibration& calibration, const jov::XmlElement::Ptr& element);

    // ---- regions and reports ----
    void ReadRegion(const jov::XmlElement::Ptr& element);
    void ReadRegionBounding(DexRegionBound& bound, const jov::XmlElement::Ptr& element) const;
    void ReadObjectList(const jov::XmlElement::Ptr& element);
    void ReadFieldReport(const jov::XmlElement::Ptr& element);
    void ReadStakeReportConfig(const jov::XmlElement::Ptr& element);
    void ReadStakeReport(const jov::XmlElement::Ptr& element);

    // ---- the head of the document ----
    void ReadApplicationInfo(const jov::XmlElement::Ptr& element);
    void ReadProjectInfo(const jov::XmlElement::Ptr& element);
    void ReadDisplaySettings(const jov::XmlElement::Ptr& element);
    void ReadReportSettings(const jov::XmlElement::Ptr& element, jov_text::CJovStringW& stakeTitle,
                            jov_text::CJovStringW& fieldTitle, jov_text::CJovStringW& logoPath) const;
    void ReadUnits(const jov::XmlElement::Ptr& element);
    // Distance, angle, temperature, pressure, volume.
    struct UnitCodes {
        std::int32_t distance = NoDistanceUnit;
        std::int32_t angle = NoAngleUnit;
        std::int32_t temperature = NoTemperatureUnit;
        std::int32_t pressure = NoPressureUnit;
        std::int32_t volume = NoVolumeUnit;
    };
    UnitCodes ReadUnitCodes(const jov::XmlElement::Ptr& element) const;

    // ---- coordinate systems ----
    // The coordinate system of a dataset, which the listener turns into the
    // dataset; the ellipsoids, datums and grids of a collection document.
    void ReadCoordSystemInfo(const jov::XmlElement::Ptr& element);
    void ReadCollectionEllipsoid(const jov::XmlElement::Ptr& element);
    void ReadCollectionDatum(const jov::XmlElement::Ptr& element);
    void ReadCollectionGrid(const jov::XmlElement::Ptr& element);
    void ReadDatum(cs_utils::DexDatum& datum, const jov::XmlElement::Ptr& element);
    void ReadEllipsoidDefinition(cs_utils::DexEllipsoidDefinition& ellipsoid,
                                 const jov::XmlElement::Ptr& element) const;
    void ReadGrid(cs_utils::DexGrid& grid, const jov::XmlElement::Ptr& element);
    void ReadGrid2Ground(cs_utils::DexGrid2Ground& grid2Ground, const jov::XmlElement::Ptr& element);
    void ReadGrid2GroundOrigin(cs_utils::Grid2GroundOrigin& origin, const jov::XmlElement::Ptr& element);
    static int ParseCsSource(const jov_text::CJovStringW& word);
    static int ParseAxesDirections(const jov_text::CJovStringW& word);

    // Site calibrations of coordinate systems.
    void ReadLocalization(DexLocalization& localization, const jov::XmlElement::Ptr& element);
    void ReadLocalizationParameters(DexLocalization& localization, const jov::XmlElement::Ptr& element) const;
    void ReadLocalizationPoint(DexLocalizationPoint& point, const jov::XmlElement::Ptr& element);

    // Datum transformations and map projections; every number is converted
    // from the units the part declares itself.
    void ReadDatumTransformation(cs_utils::DexDatumTransformation& transformation,
                                 const jov::XmlElement::Ptr& element);
    void ReadHelmertCore(cs_utils::HelmertBlock& block, const cs_utils::DexDatumTransformation& transformation,
                         const jov::XmlElement::Ptr& element) const;
    void ReadHelmertParameters(cs_utils::HelmertParameters& parameters,
                               const cs_utils::DexDatumTransformation& transformation,
                               const jov::XmlElement::Ptr& element) const;
    void ReadHelmertTimeDependentParameters(cs_utils::HelmertTimeDependentParameters& parameters,
                                            const cs_utils::DexDatumTransformation& transformation,
                                            const jov::XmlElement::Ptr& element) const;
    void ReadMolodenskyBadekasParameters(cs_utils::MolodenskyBadekasParameters& parameters,
                                         const cs_utils::DexDatumTransformation& transformation,
                                         const jov::XmlElement::Ptr& element) const;
    void ReadMolodenskyBlhParameters(cs_utils::MolodenskyBLHParameters& parameters,
                                     const cs_utils::DexDatumTransformation& transformation,
                                     const jov::XmlElement::Ptr& element) const;
    void ReadCustomTransformation(cs_utils::CustomTransformation& transformation,
                                  const jov::XmlElement::Ptr& element) const;
    void ReadProjection(cs_utils::DexProjection& projection, const jov::XmlElement::Ptr& element);
    void ReadTableProjection(cs_utils::ProjectionTable& table, const jov::XmlElement::Ptr& element) const;
    void ReadParamsProjection(cs_utils::DexProjection& projection, const jov::XmlElement::Ptr& element) const;
    // The kind of the bounds is set by the caller.
    void ReadBoundaries(cs_utils::Bounds& bounds, const jov::XmlElement::Ptr& element,
                        const cs_utils::IDexCsUnitsInterface& units) const;
    static int ParseHelmertMethod(const jov_text::CJovStringW& word);

    // Geoids and correction tables.
    void ReadGeoid(cs_utils::DexGeoid& geoid, const jov::XmlElement::Ptr& element) const;
    void ReadRegionalGeoid(cs_utils::DexRegionalGeoid& geoid, const jov::XmlElement::Ptr& element) const;
    static jov_text::CJovStringW MapGeoidType(const jov_text::CJovStringW& word);
    // The table is made with its kind by the caller.
    void ReadCorrectionTable(cs_utils::CorrectionTable& table, const jov::XmlElement::Ptr& element,
                             const cs_utils::IDexCsUnitsInterface& units) const;
    void ReadTablePassport(cs_utils::TablePassport& passport, const jov::XmlElement::Ptr& element,
                           const cs_utils::IDexCsUnitsInterface& units) const;
    void ReadTableData(cs_utils::CorrectionTable& table, const jov::XmlElement::Ptr& element,
                       const cs_utils::IDexCsUnitsInterface& units) const;
    static int ParseInterpolationType(const jov_text::CJovStringW& word);
    // Every `tag` child of the element, in order, as a table of the kind
    // appended to the owner, read with the owner's units.
    template <class Owner>
    // A table that does not match its data is left out, with a message; its
    // owner and the coordinate system stay.
    void ReadCorrectionTables(Owner& owner, const jov::XmlElement::Ptr& element, const char16_t* tag, int kind) const;
    // A file name of the document, stored beside the document; a name that
    // leads out of the document's folder leaves the record without file and
    // is reported.
    void ReadDocumentFile(DexExternalDataFile& file, const jov_text::CJovStringW& name) const;

    // ---- orientation jobs and scanning sessions ----
    void ReadOrientationJob(const jov::XmlElement::Ptr& element);
    void ReadOrientationSession(DexOrientationSession& session, const jov::XmlElement::Ptr& element);
    void ReadStereoPair(DexStereoPair& pair, const jov::XmlElement::Ptr& element) const;
    void ReadOrientationPoint(DexOrientationPoint& point, const jov::XmlElement::Ptr& element) const;
    void ReadScanningSession(const jov::XmlElement::Ptr& element);
    void ReadScanningPoint(DexScanningPoint& point, const jov::XmlElement::Ptr& element) const;
    void ReadImageOrientation(DexImageOrientation& orientation, const jov::XmlElement::Ptr& element) const;
    void ReadOrientationResults(DexOrientationCalculationResults& results, const jov::XmlElement::Ptr& element) const;
    void ReadCameraCalibration(DexCameraCalibration& calibration, const jov::XmlElement::Ptr& element) const;
    void ReadTSCameraCalibration(DexTSCameraCalibration& calibration, const jov::XmlElement::Ptr& element) const;
    void ReadExternalOrientation(DexExternalOrientation& orientation, const jov::XmlElement::Ptr& element) const;
    void ReadTSSettingInformation(DexTSSettingInformation& settings, const jov::XmlElement::Ptr& element) const;
    void ReadNamedPosition2D(DexNamedPosition2D& position, const jov::XmlElement::Ptr& element) const;

    // ---- BIM projects (the project is streamed, its parts are sub-trees) ----
    void BeginBimProject();
    void EndBimProjectElement(const jov::XmlElement::Ptr& element);
    void ReadBimModel(const jov::XmlElement::Ptr& element);
    void ReadBimLayer(const jov::XmlElement::Ptr& element);
    void ReadBimGroup(const jov::XmlElement::Ptr& element);
    void ReadBimAttributeSet(const jov::XmlElement::Ptr& element);
    void ReadBimElement(const jov::XmlElement::Ptr& element);
    void ReadBimAttribute(DexBimAttribute& attribute, const jov::XmlElement::Ptr& element) const;

    // ---- project-management data ----
    void ReadLocation(const jov::XmlElement::Ptr& element);
    void ReadMaterial(const jov::XmlElement::Ptr& element);
    void ReadQuantity(const jov::XmlElement::Ptr& element);
    void ReadTask(const jov::XmlElement::Ptr& element);
    void ReadDependency(const jov::XmlElement::Ptr& element);
    void ReadLocationIntersection(const jov::XmlElement::Ptr& element);

    // ---- draw properties and custom styles ----
    // The property readers fill a record the caller owns and keeps.
    void ReadDrawProperties(DexDrawPointProperties& properties, const jov::XmlElement::Ptr& element);
    void ReadDrawLineProperties(DexDrawLineProperties& properties, const jov::XmlElement::Ptr& element);
    void ReadAreaDrawProperties(DexDrawAreaProperties& properties, const jov::XmlElement::Ptr& element);
    static int ParseMarkStyle(const jov_text::CJovStringW& word);
    void ReadCustomStyle(DexCustomStyle& style, const jov::XmlElement::Ptr& element) const;
    void ReadPointSymbolClip(DexCustomPointSymbol& symbol, const jov::XmlElement::Ptr& element) const;
    void ReadPointSymbol(const jov::XmlElement::Ptr& element);
    void ReadLineStyle(const jov::XmlElement::Ptr& element);
    void ReadTextureImage(const jov::XmlElement::Ptr& element);
    void ReadTexture(const jov::XmlElement::Ptr& element);

    // ---- layers, the code library and codes ----
    void ReadLayer(const jov::XmlElement::Ptr& element);
    void ReadCodeDescription(const jov::XmlElement::Ptr& element);
    void ReadAttributeDescription(DexAttributeDescription& attribute, const jov::XmlElement::Ptr& element) const;
    // One "jov:Code" into code values made for their code description.
    void ReadCodes(DexCodeValues& code, const jov::XmlElement::Ptr& element) const;
    void ReadQuickCodesGroup(const jov::XmlElement::Ptr& element);
    void ReadQuickCode(DexQuickCode& quickCode, const jov::XmlElement::Ptr& element) const;

    // ---- alignments ----
    void ReadStaEquationSet(const jov::XmlElement::Ptr& element);
    void ReadHorizontalAlignment(const jov::XmlElement::Ptr& element);
    void ReadVerticalAlignment(const jov::XmlElement::Ptr& element);
    void ReadAlignment(const jov::XmlElement::Ptr& element);
    void ReadAlignmentPart(IDexAlignmentPart& part, const jov::XmlElement::Ptr& element);
    void ReadAlignmentPartWithStaEq(IDexAlignmentPart& part, IDexAlignmentStaEq& holder,
                                    const jov::XmlElement::Ptr& element);
    void ReadStaEquationSetReference(IDexAlignmentStaEq& holder, const jov::XmlElement::Ptr& element);
    void ReadStaEquation(DexStaEquation& equation, const jov::XmlElement::Ptr& element) const;
    void ReadLineElement(DexLine2D& line, const jov::XmlElement::Ptr& element) const;
    void ReadCurveElement(DexCurve& curve, const jov::XmlElement::Ptr& element) const;
    void ReadSpiralElement(DexSpiral& spiral, const jov::XmlElement::Ptr& element) const;
    void ReadIntersectionPointElement(DexIntersectionPoint& point, const jov::XmlElement::Ptr& element) const;
    void ReadPviElement(DexLongSection& point, const jov::XmlElement::Ptr& element) const;
    void ReadParaCurveElement(DexLongSection& point, const jov::XmlElement::Ptr& element) const;
    void ReadCircCurveElement(DexLongSection& point, const jov::XmlElement::Ptr& element) const;
    static int ParseSpiralType(const jov_text::CJovStringW& word);

    // ---- roads ----
    void ReadRoadTemplate(const jov::XmlElement::Ptr& element);
    void ReadCrossSectionSet(const jov::XmlElement::Ptr& element);
    void ReadRoadStringSet(const jov::XmlElement::Ptr& element);
    void ReadSurveyXSectionSet(const jov::XmlElement::Ptr& element);
    // Segments come relative to the end of the one before; the running
    // offset and height are advanced to the segment's end.
    void ReadTemplateSegment(DexTemplateSegment& segment, double& offset, double& height,
                             const jov::XmlElement::Ptr& element) const;
    void ReadCrossSectionTemplates(std::vector<DexRoadTemplate*>& templates, const jov::XmlElement::Ptr& element) const;
    // The pairs are given to the guard of the road string set being read.
    void ReadRoadString(DexRoadString& roadString, const jov::XmlElement::Ptr& element,
                        detail::OstrelPendingGuard& guard);
    void ReadRoadStringPair(DexRoadStringPair& pair, const jov::XmlElement::Ptr& element);
    static int ParseUserMode(const jov_text::CJovStringW& word);
    static bool ParseSide(const jov_text::CJovStringW& word);

    // ---- equipment, observation infos and measurement sessions ----
    void ReadController(const jov::XmlElement::Ptr& element);
    void ReadDevice(const jov::XmlElement::Ptr& element);
    void ReadDlRun(const jov::XmlElement::Ptr& element);
    void ReadGpsAntennaSetting(const jov::XmlElement::Ptr& element);
    void ReadObservationInfo(const jov::XmlElement::Ptr& element);
    // The name and constant of a prism child of an observation info.
    void ReadObservationPrism(jov_text::CJovStringW& name, double& constant,
                              const jov::XmlElement::Ptr& element) const;
    void ReadPrismInfo(const jov::XmlElement::Ptr& element);
    void ReadMeasurementSession(const jov::XmlElement::Ptr& element);

    // ---- total-station measurement contents ----
    // Fills the data from a content element; `negate` stores vertical angles
    // negated (residuals) instead of turned into zenith angles.
    void ReadTsRawData(DexTSRawData& data, const jov::XmlElement::Ptr& element, bool negate);
    static int ParseMethodType(const jov_text::CJovStringW& word);
    static int ParseOffsetMode(const jov_text::CJovStringW& word);
    static int ParseTargetType(const jov_text::CJovStringW& word);
    // The document's prism record equal to the given one, added when there
    // is none; null when the listener has none to give.
    DexPrismInfo* FindOrAddPrismInfo(const DexPrismInfo& prism);
    // A vertical angle of the document, in degrees, as the zenith angle the
    // data keeps; a residual is only negated.
    static double ConvertVerticalAngle(double angle, bool negate);

    // ---- total-station shots and raw notes ----
    void ReadRawNoteElement(const jov::XmlElement::Ptr& element);
    void ReadTsRawBsElement(const jov::XmlElement::Ptr& element);
    void ReadTsRawBkbElement(const jov::XmlElement::Ptr& element);
    void ReadTsRawFsElement(const jov::XmlElement::Ptr& element);
    void ReadTsRawSsElement(const jov::XmlElement::Ptr& element);
    void ReadTsRawMlmElement(const jov::XmlElement::Ptr& element);
    void ReadTsRawStakeoutElement(const jov::XmlElement::Ptr& element);
    // The parts every total-station record shares, the sight part of
    // backsights, checks, foresights and sideshots, and the body of
    // foresights and sideshots.
    void ReadTsRawPosition(IDexTSRawDataInterface& record, const jov::XmlElement::Ptr& element);
    void ReadTsDataSight(DexTSRawDataSightInterface& record, const jov::XmlElement::Ptr& element);
    void ReadTsRawFsBody(DexTSRawFS& record, const jov::XmlElement::Ptr& element);
    void ReadWeatherInfo(DexTSWeatherInfo& info, const jov::XmlElement::Ptr& element) const;
    void ReadSurveyorInfo(DexTSSurveyorInfo& info, const jov::XmlElement::Ptr& element) const;
    // Stores nothing unless every child was read.
    void ReadSessionPattern(DexTSSessionPattern& pattern, const jov::XmlElement::Ptr& element) const;
    static int ParseFsMeasureType(const jov_text::CJovStringW& word);

    // ---- total-station setups ----
    void ReadTsRawStnElement(const jov::XmlElement::Ptr& element);
    void ReadTsRawResShotElement(const jov::XmlElement::Ptr& element);
    void ReadResShot(DexTSRawResShot& shot, const jov::XmlElement::Ptr& element);
    void ReadResection(DexTSRawResection& resection, const jov::XmlElement::Ptr& element);
    void ReadAdditionalResectionData(DexAdditionalResectionData& data, const jov::XmlElement::Ptr& element);
    void ReadRefLine(DexTSRawRefLine& line, const jov::XmlElement::Ptr& element);
    void ReadRefLineShot(DexTSRawRefLineShot& shot, const jov::XmlElement::Ptr& element);
    void ReadRefDirection(DexTSRawRefDirection& direction, const jov::XmlElement::Ptr& element);
    void ReadRefDirectionShot(DexTSRawRefDirectionShot& shot, const jov::XmlElement::Ptr& element);
    static int ParseUsedData(const jov_text::CJovStringW& word);
    static int ParseUsedCoordinates(const jov_text::CJovStringW& word);
    static int ParseTypeDimension(const jov_text::CJovStringW& word);
    static int ParseScaleOption(const jov_text::CJovStringW& word);

    // ---- GNSS base stations, positions and offsets ----
    void ReadGpsBaseStation(const jov::XmlElement::Ptr& element);
    void ReadGpsOffsetAzimuthDistance(const jov::XmlElement::Ptr& element);
    void ReadGpsOffsetPtl(const jov::XmlElement::Ptr& element);
    void ReadGpsOffsetTwoDistances(const jov::XmlElement::Ptr& element);
    void ReadGpsPosition(const jov::XmlElement::Ptr& element);
    // The measured point, antenna height, depth, time and plane station
    // every GNSS record has.
    void ReadGpsRawPoint(IDexGpsRawDataInterface& record, const jov::XmlElement::Ptr& element);
    void ReadGpsBaseStationContent(DexGpsBaseStation& station, const jov::XmlElement::Ptr& element);
    // The measurement contents are read with the reader's own listener.
    void ReadGpsOffsetContent(DexGpsOffset& offset, const jov::XmlElement::Ptr& element);
    void ReadGpsPositionContent(DexGpsPosition& position, const jov::XmlElement::Ptr& element);
    void ReadCoordCovMatrix(DexGpsCoordCovMatrix& matrix, const jov::XmlElement::Ptr& element) const;
    void ReadGpsDop(DexGpsDop& dop, const jov::XmlElement::Ptr& element) const;
    static int ParseSolutionType(const jov_text::CJovStringW& word);

    // ---- digital-level sights ----
    void ReadDlRawDataSight(const jov::XmlElement::Ptr& element);
    void ReadDlRawData(DexDLRawData& data, const jov::XmlElement::Ptr& element) const;
    static int ParseShotType(const jov_text::CJovStringW& word);

    // ---- images ----
    void ReadBackgroundImage(const jov::XmlElement::Ptr& element);
    void ReadInsertedImage(const jov::XmlElement::Ptr& element);
    void ReadImageContent(DexBackgroundImage& image, const jov::XmlElement::Ptr& element);

    // ---- the data solver ----
    bool SolveReferences(const RequestPtr& request, void* linked);
    bool FinishReference(RequestPtr request, bool solved);
    bool SolveTaskReference(void* target, std::int32_t type, void* linked, bool asParent);
    bool SolveTransmitterDataReference(void* target, std::int32_t type, void* linked);
    bool SolveBimElementReference(void* target, std::int32_t type, void* linked);
    bool SolveDatumReference(void* target, std::int32_t type, void* linked);
    bool SolveProjectionDatumReference(void* target, std::int32_t type, void* linked);
    bool SolveOriginPointReference(void* target, std::int32_t type, void* linked);

private:
    // The id is parsed when the point is recorded; one that does not parse
    // keeps the type code 0, which names no plan object.
    // A waiting vertex; a million of them are kept for a large plan, so it
    // is small and refers to the line's own points by number.
    struct PolylinePoint {
        ObjectId id;
        double bulge = 0.0;
        // 1 + the index in the line's own points for a vertex of the line's
        // own, which needs no lookup; 0 for a reference.
        std::uint32_t own = 0;
        bool gap = false;
    };
    struct PolylineVertices {
        std::vector<PolylinePoint> points;
        std::vector<boost::shared_ptr<DexObject>> own;
        // Where the line is in the document, for the message of a point
        // that cannot be resolved.
        std::int64_t line = 0;
    };
    // Records a point reference, its id not empty, at the end of a line's
    // list.
    void PushPolylinePoint(PolylineVertices& vertices, const jov_text::CJovStringW& pointId, double bulge,
                           bool gap);
    // The position or triangle list of the open surface, parsed entry by
    // entry while its text arrives.
    struct SurfaceList {
        enum Kind { None, Positions, Triangles };
        Kind kind = None;
        std::int64_t declared = 0;
        std::int64_t found = 0;
        // The start of an entry whose end has not arrived yet.
        std::u16string partial;
        bool malformed = false;
    };

    // The application, project, units and coordinate systems of "jov:OLXML".
    void BindHead();
    void BindExchange();
    void BindTransaction();
    void BindCoordinateSystems();
    void BindSettings();
    // The element readers of the styles, layers, codes, roads and images of
    // both document kinds, under the given parent path.
    void BindDrawingAndRoads(const char16_t* root, bool exchange);
    // The plan entities, block definition objects, surfaces, planes,
    // regions and reports under the given parent paths.
    void BindPlanEntities(const char16_t* root, bool exchange);
    void BindSiteData(const char16_t* root, bool exchange);
    void BindEquipment(const char16_t* root, bool exchange);
    void BindRawData(const char16_t* root, const char16_t* parent);
    // The raw record the listener creates for the kind under the element's
    // id and measurement session; a refusal or a record of another class is
    // the error `refusal`, with the id when `withId` is set.
    template <class Record>
    Record* CreateTsRecord(const jov::XmlElement::Ptr& element, std::int32_t kind, std::int32_t variant,
                           const char16_t* refusal, bool withId);
    template <class Record>
    Record* CreateTsRecord(const jov_text::CJovStringW& id, const jov_text::CJovStringW& session, std::int32_t kind,
                           std::int32_t variant, const char16_t* refusal, bool withId);
    // A shot the reader made and drops takes back the requests of its
    // measurement contents.
    void WithdrawTsShot(const IDexTSRawDataInterface& shot);
    // Reads every `tag` child into a new shot added to the list; a failure
    // withdraws the requests of the shots read so far.
    template <class Shot, class List>
    void ReadShotList(List& list, const jov::XmlElement::Ptr& element, const jov_text::CJovStringW& tag,
                      void (OstrelXmlElemReader::*read)(Shot&, const jov::XmlElement::Ptr&));
    // The position, coordinates and used data of a reference shot.
    void ReadRefShotCommon(DexTSRawRefShotBase& shot, const jov::XmlElement::Ptr& element);
    // The photo notes of a foresight, sideshot or station; null when it has
    // none.
    std::unique_ptr<DexPhotoNotes> ReadRawPhotoNotes(const jov::XmlElement::Ptr& element);
    // Appends the codes of a foresight, sideshot or station.
    void ReadRawCodes(DexCodesDataInterface& record, const jov::XmlElement::Ptr& element);
    // Queues the "jov:BSPoint" of a backsight or a check.
    void ReadBackSightPoint(DexTSRawBackSightBase& record, const jov::XmlElement::Ptr& element, std::int32_t kind);
    // Hands a plan object to the open block definition or to the listener
    // (as a line object when `line` is set); null when the listener refused
    // it, which destroys it.
    DexObject* HandOverPlanObject(std::unique_ptr<DexObject> object, const jov_text::CJovStringW& dataset, bool line);
    void BeginSurfaceList(SurfaceList::Kind kind);
    void FeedSurfaceList(const char16_t* text, std::size_t length);
    void ReadSurfaceListEntry(const char16_t* entry, std::size_t length);
    void EndSurfaceList();
    void FinishSurface(const jov::XmlElement::Ptr& element);
    void AddSurfaceBreakline(const jov_text::CJovStringW& id);
    void FinishBlockDefinition(const jov::XmlElement::Ptr& element);
    // Takes back the requests left on a surface or a block definition that
    // is dropped, and on what they own.
    void WithdrawSurface(const DexSurface& surface);
    void WithdrawBlockDefinition(const DexBlockDefinition& definition);
    void DropOpenRecords();
    // Finishes the open BIM project at its end tag.
    void FinishBimProject(const jov::XmlElement::Ptr& element);
    // Takes back the requests left on a BIM project nobody keeps and on its
    // parts.
    void WithdrawBimProject(const DexBimProject& project);
    // Appends a BIM part to the open project, which must exist.
    DexBimProject& OpenBimProject(const char16_t* what) const;
    void ReadVerticalPointPosition(DexLongSection& point, const jov::XmlElement::Ptr& element) const;
    void ReadImageFile(DexExternalDataFile& file, const jov_text::CJovStringW& name) const;
    void ReadImageElement(const jov::XmlElement::Ptr& element, bool inserted);
    Callback Bind(void (OstrelXmlElemReader::*reader)(const jov::XmlElement::Ptr&));
    void* FindLinked(const ObjectId& id) const;
    // The management record linked under the id as `type`; empty when
    // there is none.
    template <class Record>
    boost::shared_ptr<Record> FindManagementRecord(const jov_text::CJovStringW& id, std::int32_t type) const;
    // The "jov:Amounts" of a quantity or a task.
    template <class Owner> void ReadStationAmounts(Owner& owner, const jov::XmlElement::Ptr& element);
    // Links a shared record in its own table; `what` names its kind in the
    // messages.
    template <class Record>
    void LinkShared(std::map<ObjectId, boost::shared_ptr<Record>>& table, const boost::shared_ptr<Record>& record,
                    const jov_text::CJovStringW& id, const char16_t* what);
    template <class Record>
    boost::shared_ptr<Record> FindShared(const std::map<ObjectId, boost::shared_ptr<Record>>& table,
                                         const jov_text::CJovStringW& id) const;

    // Looked up once for every reference of a document.
    OstrelLinkTable m_linked;
    // Waiting requests by id; equal ids keep the order they were added in.
    std::multimap<ObjectId, RequestPtr> m_pending;
    // The request of the last reference solved as it was added, for the next.
    RequestPtr m_immediateRequest;
    std::map<const DexPolyLine*, PolylineVertices> m_polylinePoints;
    std::unique_ptr<DexSurface> m_surface;
    SurfaceList m_surfaceList;
    boost::shared_ptr<DexBlockDefinition> m_blockDefinition;
    std::unique_ptr<DexPosition3D> m_blockRefPoint;
    boost::shared_ptr<DexBimProject> m_bimProject;
    std::vector<std::pair<boost::weak_ptr<const void>, const void*>> m_watchedRequests;
    std::vector<boost::shared_ptr<const void>> m_keptRecords;
    // The attributes of the element being opened, while it opens.
    const XmlAttributeMap* m_openingAttributes = nullptr;
    // Whether the innermost open element lies outside the bound paths.
    bool m_innermostOther = false;
    // The root element the bound document kind has; a document with
    // another root is refused.
    const char16_t* m_expectedRoot = nullptr;
    bool m_rootSeen = false;
    // The text of the innermost element outside the sub-trees while a
    // surface or a block definition is open.
    jov_text::CJovStringW m_streamText;
    std::map<ObjectId, boost::shared_ptr<DexObservationInfo>> m_observationInfos;
    // Sessions that named an observation info not read yet: its id to the
    // coordinate-system ids of those sessions, tied when it is read.
    std::multimap<ObjectId, jov_text::CJovStringW> m_sessionsAwaitingInfo;
    std::map<ObjectId, boost::shared_ptr<DexBreakline>> m_breaklines;
    std::set<const void*> m_drawnByCode;
    IReaderListener* m_listener;
    std::shared_ptr<ObjectTypesCache> m_objectTypes;
};

} // namespace jov::ie
