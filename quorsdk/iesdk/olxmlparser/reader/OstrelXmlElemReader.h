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

#include "reader/OstrelXmlReader.h"

#include "jovxml/XmlTagAlphabet.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace jov::ie {

class DexAlignment;
class DexAttributeDescription;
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
class DexStation;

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
    };
    using RequestPtr = boost::shared_ptr<OlxmlRequest>;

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
    void OnProgress(double percent, const jov_text::CJovStringW& name, bool outside) override;

    // Adds the pending polyline points to their polylines; false at the
    // first point whose id is not linked to a plan object.
    bool ResolvePolylinePoints();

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
    // "id", else "idRef" (isReference true); neither is an error.
    static jov_text::CJovStringW ReadIdAttribute(const jov::XmlElement::Ptr& element, bool* isReference = nullptr);
    static bool TryReadIdAttribute(const jov::XmlElement::Ptr& element, jov_text::CJovStringW& id,
                                   bool* isReference = nullptr);

    // Links the object, whose own kind is `type`, under the id, tells the
    // listener and hands the requests waiting for the id to the solver.
    void LinkObject(const jov_text::CJovStringW& id, void* object, std::int32_t type);
    void AddPendingReference(void* target, std::int32_t kind, const jov_text::CJovStringW& id, std::uint64_t value);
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
    // listener, or abandoned on an error) takes back its pending requests and
    // polyline points, so that nothing is written into it later.
    void WithdrawTarget(const void* target);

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

    // The description of a coordinate system: its id and kind.
    void ReadCoordSystemInfo(const jov::XmlElement::Ptr& element);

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

private:
    struct LinkedObject {
        void* object = nullptr;
        std::int32_t type = 0;
    };
    struct PolylinePoint {
        jov_text::CJovStringW id;
        double bulge = 0.0;
        bool gap = false;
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

    std::map<ObjectId, LinkedObject> m_linked;
    // Waiting requests by id; equal ids keep the order they were added in.
    std::multimap<ObjectId, RequestPtr> m_pending;
    std::map<const DexPolyLine*, std::vector<PolylinePoint>> m_polylinePoints;
    std::map<ObjectId, boost::shared_ptr<DexObservationInfo>> m_observationInfos;
    std::map<ObjectId, boost::shared_ptr<DexBreakline>> m_breaklines;
    std::set<const void*> m_drawnByCode;
    IReaderListener* m_listener;
    std::shared_ptr<ObjectTypesCache> m_objectTypes;
};

} // namespace jov::ie
