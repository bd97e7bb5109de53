#pragma once

// The element writers of exchange documents. Each writer is named after what
// it writes; a contents writer writes only the children of an element and
// leaves the start and end tags to its caller, so one contents writer serves
// several element names. Word functions turn an enumeration code into the
// format's word; a code outside their table is reported as a warning and
// gives the table's fallback word.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlWriter.h"

#include "jovtext/JovString.h"

#include <vector>

namespace jov::ie {

class IDexAlignmentObjInterface;
class IDexAlignmentPart;
class DexAttributeDescription;
class DexBackgroundImage;
class DexCodeDescription;
class DexCustomLineStyle;
class DexCustomPointSymbol;
class DexCustomStyle;
class DexRegion;
class DexSurface;
class DexTexture;
class DexTextureImage;
class IDexAlignmentStaEq;
class DexAlignment;
class DexArc;
class DexArea;
class DexBlockDefinition;
class DexBlockInsert;
class DexBreakline;
class DexCircle;
class DexCodeValues;
class DexCrossSection;
class DexCrossSectionSet;
class DexCurve;
class DexDesignPoint;
class DexDisplayCoordSystem;
class DexDrawAreaProperties;
class DexExternalDataFile;
class DexDrawLineProperties;
class DexDrawPointProperties;
class DexDrawPropertiesBase;
class DexFieldReport;
class DexHorizontalAlignment;
class DexIntersectionPoint;
class DexJobInfo;
class DexLayer;
class DexLine2D;
class DexLocationIntersection;
class DexLongSection;
class DexObject;
class DexOffsetStation;
class DexPhotoNote;
class DexPlane;
class DexPolyLine;
class DexPosition2D;
class DexPosition3D;
class DexPositionWithBulge;
class DexQuickCodesGroup;
class DexRoadString;
class DexRoadStringPair;
class DexRoadStringSet;
class DexRoadTemplate;
class DexSettings;
class DexSheetPoint;
class DexSpiral;
class DexStaEquation;
class DexStaEquationSet;
class DexTextLabel;
class DexVerticalAlignment;
struct DexStationAmount;
class DexTask;
class DexTaskDependency;
class DexTaskLocation;
class DexTaskMaterial;
class DexTaskQuantity;
class DexStation;

// Reports, BIM, calibrations and photogrammetry.
class DexBimAttribute;
class DexBimElement;
class DexBimGroup;
class DexBimProject;
class DexCameraCalibration;
class DexExternalOrientation;
class DexImageOrientation;
class DexNamedPosition2D;
class DexObjectList;
class DexOrientationCalculationResults;
class DexOrientationJob;
class DexOrientationPoint;
class DexOrientationSession;
class DexScanningPoint;
class DexScanningSession;
class DexStakeReport;
class DexStakeReportConfig;
class DexStereoPair;
class DexSurveyXSectionSet;
class DexTransmitterData;
class DexTransmitterInfo;
class DexTSCameraCalibration;
class DexTSSettingInformation;
class DexZelvioCalibration;

// Survey raw data, equipment and measurement sessions.
class DexAdditionalResectionData;
class DexCodesDataInterface;
class DexPhotoNotes;
class DexControllerRawDataEquipment;
class DexDLRawData;
class DexDLRawDataSight;
class DexDLRun;
class DexGpsAntennaSettings;
class DexGpsBaseStation;
class DexGpsCoordCovMatrix;
class DexGpsDop;
class DexGpsOffset;
class DexGpsPosition;
class DexLocalization;
class DexLocalizationPoint;
class DexObservationInfo;
class DexPrismInfo;
class DexRawDataEquipment;
class DexRawNote;
class DexTSRawBackSightBase;
class DexTSRawData;
class DexTSRawDataSightInterface;
class DexTSRawFS;
class DexTSRawRefDirection;
class DexTSRawRefDirectionShot;
class DexTSRawRefLine;
class DexTSRawRefLineShot;
class DexTSRawResShot;
class DexTSRawResection;
class DexTSRawSS;
class DexTSRawStakeout;
class DexTSRawStn;
class DexTwoDistGpsOffset;
class IDexGpsRawDataInterface;
class IDexRawDataInterface;
class IDexTSRawDataInterface;
struct DexTSSessionPattern;
struct DexTSSurveyorInfo;
struct DexTSWeatherInfo;

// The ids of what one measurement session ties together; each is empty when
// the session has no such part.
class MeasurementSessionRefs {
public:
    enum Part { Device = 0, Controller, DlRun, GpsAntenna, CoordSystem, ObservationInfo, PartCount };

    jov_text::CJovStringW& operator[](Part part) { return m_ids[part]; }
    const jov_text::CJovStringW& operator[](Part part) const { return m_ids[part]; }
    // The six ids joined in their order, without separators, into `key`.
    jov_text::CJovStringW& MakeKey(jov_text::CJovStringW& key) const;

private:
    jov_text::CJovStringW m_ids[PartCount];
};

namespace cs_utils {
class CorrectionTable;
class DexCoordinateSystemInfo;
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
struct HelmertTimeDependentParameters;
struct MolodenskyBadekasParameters;
struct MolodenskyBLHParameters;
struct ProjectionParameter;
struct ProjectionTable;
struct TablePassport;
} // namespace cs_utils

class OstrelXmlElemWriter : public OstrelXmlWriter {
public:
    class IWriterListener {
    public:
        virtual ~IWriterListener();
        // A raw-data object's start tag, before it is written: the listener
        // may add attributes.
        virtual void OnObjectWritten(XmlTag& tag, const void* object) = 0;
    };

    // Neither the id generator nor the listener is owned; both outlive the
    // writer. The listener may be null.
    OstrelXmlElemWriter(const jov_text::CJovStringW& fileName, int documentKind, IdGenerator* ids,
                        IWriterListener* listener);
    ~OstrelXmlElemWriter() override;

    IdGenerator& GetIdGenerator() const { return *m_ids; }

    // Shared value words.
    static jov_text::CJovStringW DistanceUnitWord(unsigned code);
    static jov_text::CJovStringW VolumeUnitWord(unsigned code);
    static jov_text::CJovStringW AngleUnitWord(unsigned code);
    static jov_text::CJovStringW PressureUnitWord(unsigned code);
    static jov_text::CJovStringW TemperatureUnitWord(unsigned code);
    static jov_text::CJovStringW ScaleUnitWord(unsigned code);
    static jov_text::CJovStringW UnitTypeWord(unsigned code);
    static jov_text::CJovStringW ImageFormatWord(unsigned code);
    static jov_text::CJovStringW ObjectStateWord(unsigned code);
    static jov_text::CJovStringW RotationWord(bool clockwise);

    // Coordinate-system words.
    static jov_text::CJovStringW CsTypeWord(unsigned code);
    static jov_text::CJovStringW CsSourceWord(unsigned code);
    // First axis in the high four bits, second in the low four; north 1,
    // east 2, south 4, west 8.
    static jov_text::CJovStringW AxesWord(unsigned code);
    static jov_text::CJovStringW InterpolationWord(unsigned code);
    // The kind name of a regional geoid file, matched exactly.
    static jov_text::CJovStringW GeoidTypeWord(const jov_text::CJovStringW& kindName);

    // Draw-property words.
    static jov_text::CJovStringW MarkStyleWord(int code);
    static jov_text::CJovStringW DashStyleWord(int code);
    static jov_text::CJovStringW FillStyleWord(int code);
    static jov_text::CJovStringW SymbolDefinitionWord(int code);

    // Positions: runs of sibling elements at the current place.
    // "jov:X", "jov:Y", "jov:Z", only when all three are set.
    void WritePosition3D(const DexPosition3D& position);
    // "jov:Latitude", "jov:Longitude" always, "jov:Height" when set.
    void WritePositionBLH(const DexPosition3D& position);
    // "jov:North", "jov:East" always, "jov:Height" when set.
    void WritePositionNEH(const DexPosition3D& position);
    void WriteBulgeVertex(const DexPositionWithBulge& vertex);
    // The coordinate element of the station's coordinate type, or a lone
    // height when the plane coordinates are not set.
    void WriteStationCoordinates(const DexStation& station);

    // The start tag of an object element with "id", or "idRef" when
    // `reference` is set. Raw-data objects are handed to the listener;
    // other objects name their coordinate system in "csIdRef".
    void WriteStartTagWithId(const jov_text::CJovStringW& name, const void* object, int code, bool reference,
                             const void* coordinateSystem);

    // Stations: the start tag (attributes id, bulge and ph), left open, and
    // the children.
    void WriteStationStartTag(const jov_text::CJovStringW& name, const DexStation& station,
                              const jov_text::CJovStringW& id, double bulge);
    void WriteStation(const DexStation& station, bool writeName);

    // Whether the properties hold anything worth a wrapper element.
    static bool HasPointDrawProperties(const DexDrawPointProperties* properties);
    static bool HasLineDrawProperties(const DexDrawLineProperties* properties);
    static bool HasAreaDrawProperties(const DexDrawAreaProperties* properties);
    // The children of "jov:PointDrawProperties", "jov:LineDrawProperties"
    // and "jov:AreaDrawProperties".
    void WritePointDrawProperties(const DexDrawPointProperties& properties);
    void WriteLineDrawProperties(const DexDrawLineProperties& properties);
    void WriteAreaDrawProperties(const DexDrawAreaProperties& properties);
    // "jov:Color" and "jov:ColorByLayer".
    void WriteDrawColor(const DexDrawPropertiesBase& properties);

    // Header sections. The bool writers give false when the output failed,
    // leaving the element unfinished; the others let XmlWriter::Exception
    // pass.
    bool WriteApplicationInfo(const DexJobInfo& job);
    // The settings are not const: resolving the logo file places it beside
    // the output.
    bool WriteProjectInfo(const DexJobInfo& job, DexSettings& settings);
    bool WriteDisplayCoordSystemInfo(const DexDisplayCoordSystem& display);
    // The children of "jov:ReportSettings".
    void WriteReportSettings(DexSettings& settings);
    // The document's "jov:Units"; from here on measured values are written
    // in these units.
    bool WriteUnits(const DexSettings& settings, const DexJobInfo& job);
    // The children of one "jov:Layer".
    void WriteLayer(const DexLayer& layer);
    static jov_text::CJovStringW AvoidanceModeWord(int code);
    static jov_text::CJovStringW SurfaceAvoidanceModeWord(int code);

    // Management data: the contents of one item element each. References
    // to other objects are empty elements with "idRef".
    void WriteLocation(const DexTaskLocation& location);
    void WriteMaterial(const DexTaskMaterial& material);
    void WriteQuantity(const DexTaskQuantity& quantity);
    // Children that no longer exist are left out: a reference without
    // "idRef" could not be read back.
    void WriteTask(const DexTask& task);
    void WriteDependency(const DexTaskDependency& dependency);
    void WriteLocationIntersection(const DexLocationIntersection& intersection);
    static jov_text::CJovStringW MaterialUsageWord(int code);
    static jov_text::CJovStringW DimensionTypeWord(int code);
    static jov_text::CJovStringW DependencyTypeWord(int code);
    static jov_text::CJovStringW TaskStatusWord(int code);
    static jov_text::CJovStringW ConstraintTypeWord(int code);

    // Alignment parts and horizontal alignments.
    // The whole "jov:XY"; an invalid position gives empty "jov:X" and "jov:Y".
    void WriteXY(const DexPosition2D& position);
    // Name, StartPoint, StaStart, Length and State of any part.
    void WriteAlignmentPartHeader(const IDexAlignmentPart& part);
    // "jov:StaEquationSet" when the reference holds a set.
    void WriteStaEquationSetRef(const IDexAlignmentStaEq& reference);
    void WriteHorizontalAlignment(const DexHorizontalAlignment& alignment);
    // The whole element; a line, curve or spiral with an undefined point is
    // reported and left out.
    void WriteHorizontalElement(const IDexAlignmentObjInterface& element);
    void WriteLine(const DexLine2D& line);
    void WriteCurve(const DexCurve& curve);
    void WriteSpiral(const DexSpiral& spiral);
    void WriteIntersectionPoint(const DexIntersectionPoint& point);
    static jov_text::CJovStringW SpiralTypeWord(int code);

    // Station equation sets and alignments: the contents of their item
    // elements.
    void WriteStaEquationSet(const DexStaEquationSet& set);
    void WriteStaEquation(const DexStaEquation& equation);
    void WriteAlignment(const DexAlignment& alignment);

    // Vertical alignments: the contents of "jov:VerticalAlignment", and one
    // point of vertical intersection as "jov:PVI", "jov:ParaCurve" or
    // "jov:CircCurve" (nothing for an unset station or elevation or an
    // unknown curve type).
    void WriteVerticalAlignment(const DexVerticalAlignment& alignment);
    void WriteVerticalElement(const DexLongSection& element);

    // Road string sets, cross-section sets and road templates: the contents
    // of their elements. References to alignments and templates are empty
    // elements with "idRef"; missing ones are left out.
    void WriteRoadStringSet(const DexRoadStringSet& set);
    void WriteRoadString(const DexRoadString& roadString);
    void WriteRoadStringPair(const DexRoadStringPair& pair);
    void WriteCrossSectionSet(const DexCrossSectionSet& set);
    void WriteCrossSection(const DexCrossSection& section);
    // Cut and fill are slopes, written as plain numbers.
    void WriteRoadTemplate(const DexRoadTemplate& roadTemplate);
    // Segment `index` of the template. The template holds offsets and
    // heights from its origin; the file holds each segment's step from the
    // segment before. Nothing for an index outside the template.
    void WriteTemplateSegment(const DexRoadTemplate& roadTemplate, int index);
    // An unknown code is reported and gives "offset_height".
    static jov_text::CJovStringW TemplateUserModeWord(int code);

    // Plan objects. Every contents writer but the block insert's begins with
    // the common children: layer reference, photo notes and state.
    void WriteObjectCommon(const DexObject& object);
    // One empty element naming the object's layer ("idRef") and its by-code
    // flag ("byCode"); nothing when it has neither.
    void WriteLayerRef(const DexObject& object, const jov_text::CJovStringW& name);
    // The children of "jov:PhotoNote". Resolving the photo's path places the
    // file beside the output.
    void WritePhotoNote(DexPhotoNote& note);
    void WriteDesignPoint(const DexDesignPoint& point);
    void WriteSheetPoint(const DexSheetPoint& point);
    void WriteOffsetStation(const DexOffsetStation& station);
    void WritePolyline(const DexPolyLine& polyline);
    void WriteArea(const DexArea& area);
    void WriteBreakline(const DexBreakline& breakline);
    void WriteArc(const DexArc& arc);
    void WriteCircle(const DexCircle& circle);
    void WriteTextLabel(const DexTextLabel& label);
    void WriteBlockInsert(const DexBlockInsert& insert);
    // The whole element of a plan object, picked by its object type ("jov:
    // Block..." names inside block definitions); an unknown type is reported
    // and writes nothing, and so does a text label without text.
    void WritePlanEntity(const DexObject& object, bool reference, bool inBlock, const void* coordinateSystem);

    // Codes: the children of "jov:Code" (the library reference is
    // "jov:CodeDescription" with `fullReference`, "jov:CodeDescriptionRef"
    // without) and of "jov:QuickCodesGroup".
    void WriteCodeValues(const DexCodeValues& code, bool fullReference);
    void WriteQuickCodesGroup(const DexQuickCodesGroup& group);

    // Block definitions and field reports: the contents of their item
    // elements.
    void WriteBlockDefinition(const DexBlockDefinition& definition);
    void WriteFieldReport(const DexFieldReport& report);

    // Code library, custom styles and textures, regions, surfaces and
    // images: the children of their item elements.
    void WriteCodeDescription(const DexCodeDescription& entry);
    void WriteAttrDescription(const DexAttributeDescription& attribute);
    static jov_text::CJovStringW CodeTypeWord(int code);
    static jov_text::CJovStringW AttribPromptWord(int code);
    static jov_text::CJovStringW DtmFlagWord(int code);
    static jov_text::CJovStringW AttributeTypeWord(int code);
    // The children every custom style begins with.
    void WriteCustomStyleHeader(const DexCustomStyle& style);
    void WriteLineStyle(const DexCustomLineStyle& style);
    void WritePointSymbol(const DexCustomPointSymbol& symbol);
    static jov_text::CJovStringW ClipModeWord(int code);
    // "jov:Data" in Base64, nothing for an image without bytes.
    void WriteTextureImage(const DexTextureImage& image);
    void WriteTexture(const DexTexture& texture);
    void WriteRegion(const DexRegion& region);
    // The start (true) or end bounding of the region's alignment.
    void WriteRegionBounding(const DexRegion& region, bool start);
    static jov_text::CJovStringW RegionTypeWord(int code);
    void WriteSurface(const DexSurface& surface);
    // "jov:Triangles" and "jov:Positions", each one text element holding
    // the whole list; nothing for an empty list. The text goes out in
    // pieces as it is made, so no surface is ever held as one string.
    void WriteSurfaceTriangles(const DexSurface& surface);
    void WriteSurfacePositions(const DexSurface& surface);
    // The image is not const: resolving its files places them beside the
    // output.
    void WriteImage(DexBackgroundImage& image);
    // A sloped design plane: its boundary (as a polyline), its reference
    // point or its own point, fall, grid and volume figures.
    void WritePlane(const DexPlane& plane);

    // Reports, BIM, calibrations and photogrammetry: the contents of their
    // elements. References are empty elements with "idRef".
    // Object lists refer to objects written elsewhere, in ascending order of
    // the list's keys; walking the list moves its cursor.
    void WriteObjectList(DexObjectList& list);
    void WriteSurveyXSectionSet(const DexSurveyXSectionSet& set);
    void WriteStakeReportConfig(const DexStakeReportConfig& config);
    // "jov:Config" is written bare when the report has no configuration.
    void WriteStakeReport(const DexStakeReport& report);
    static jov_text::CJovStringW StakeReportTypeWord(int code);
    static jov_text::CJovStringW StakeReportFieldTypeWord(int code);
    // BIM projects: every record is defined once inside "jov:BIMProjectData"
    // and referred to elsewhere; the model files are placed beside the
    // output.
    void WriteBimProject(const DexBimProject& project);
    void WriteBimProjectData(const DexBimProject& project);
    void WriteBimElement(const DexBimElement& element);
    void WriteBimGroup(const DexBimGroup& group);
    void WriteBimAttribute(const DexBimAttribute& attribute);
    // Laser transmitters and their calibrations.
    void WriteTransmitterData(const DexTransmitterData& data);
    void WriteTransmitterInfo(const DexTransmitterInfo& info);
    void WriteZelvioCalibration(const DexZelvioCalibration& calibration);
    static jov_text::CJovStringW TransmitterModelWord(int code);
    static jov_text::CJovStringW FixedRodTypeWord(int code);
    // Cameras: unset principal and resolution positions are reported and
    // written as undefined coordinates.
    void WriteCameraCalibration(const DexCameraCalibration& calibration);
    void WriteTSCameraCalibration(const DexTSCameraCalibration& calibration);
    void WriteExternalOrientation(const DexExternalOrientation& orientation);
    // "jov:XY", then "jov:Name".
    void WriteNamedPosition2D(const DexNamedPosition2D& position);
    // Scanning sessions. The oriented image is placed beside the output (in
    // a package it is stored by the package).
    void WriteScanningSession(const DexScanningSession& session);
    void WriteImageOrientation(const DexImageOrientation& orientation);
    void WriteOrientationResults(const DexOrientationCalculationResults& results);
    void WriteScanningPoint(const DexScanningPoint& point);
    void WriteTSSettingInformation(const DexTSSettingInformation& settings);
    // Orientation jobs.
    void WriteOrientationJob(const DexOrientationJob& job);
    void WriteOrientationSession(const DexOrientationSession& session);
    void WriteOrientationPoint(const DexOrientationPoint& point);
    void WriteStereoPair(const DexStereoPair& pair);

    // Coordinate-system definitions. Their numbers are written in the units
    // the definition names (the owner's units for correction tables), not
    // in the document's; the grid-to-ground correction alone follows the
    // document's units. Each writes the contents of its element.
    //
    // A correction table inside "jov:CorrectionTable" or "jov:TableGeoid";
    // its values go out as one raw text in "jov:Data", one line per row of
    // the traversal order.
    void WriteCorrectionTable(const cs_utils::CorrectionTable& table, const cs_utils::IDexCsUnitsInterface& units);
    void WritePassport(const cs_utils::TablePassport& passport, const cs_utils::IDexCsUnitsInterface& units);
    // The four limits of the rectangle.
    void WriteBoundaries(const cs_utils::Bounds& bounds, const cs_utils::IDexCsUnitsInterface& units);
    // The text of "jov:Data": the values converted into the owner's units,
    // in six significant digits, a blank between two values and a line feed
    // before every row but the first, and one at the end.
    static jov_text::CJovStringW CorrectionTableDataText(const cs_utils::CorrectionTable& table,
                                                         const cs_utils::IDexCsUnitsInterface& units);
    void WriteDatumTransformation(const cs_utils::DexDatumTransformation& transformation);
    // "jov:Method" and the seven parameters of any Helmert-like model.
    void WriteHelmertParameters(const cs_utils::HelmertBlock& parameters,
                                const cs_utils::DexDatumTransformation& transformation);
    void WriteHelmertTimeDependentParameters(const cs_utils::HelmertTimeDependentParameters& parameters,
                                             const cs_utils::DexDatumTransformation& transformation);
    void WriteMolodenskyBadekasParameters(const cs_utils::MolodenskyBadekasParameters& parameters,
                                          const cs_utils::DexDatumTransformation& transformation);
    void WriteMolodenskyBlhParameters(const cs_utils::MolodenskyBLHParameters& parameters,
                                      const cs_utils::DexDatumTransformation& transformation);
    // Data files that cannot be placed beside the output are left out.
    void WriteCustomTransformation(const cs_utils::CustomTransformation& transformation);
    void WriteDatum(const cs_utils::DexDatum& datum);
    void WriteEllipsoidDefinition(const cs_utils::DexEllipsoidDefinition& ellipsoid);
    void WriteGrid(const cs_utils::DexGrid& grid);
    void WriteProjection(const cs_utils::DexProjection& projection);
    // "jov:P0" to "jov:P15"; a list shorter than three or longer than
    // sixteen is reported.
    void WriteProjectionParams(const std::vector<cs_utils::ProjectionParameter>& parameters,
                               const cs_utils::DexProjection& projection);
    void WriteTableProjection(const cs_utils::ProjectionTable& table);
    void WriteGeoid(const cs_utils::DexGeoid& geoid);
    void WriteRegionalGeoid(const cs_utils::DexRegionalGeoid& geoid);
    void WriteGrid2Ground(const cs_utils::DexGrid2Ground& correction);
    void WriteOriginPoint(const cs_utils::Grid2GroundOrigin& origin);

    // Equipment, observation information and level runs: the contents of
    // their item elements. A device of an unknown kind is reported and
    // written as a level.
    void WriteController(const DexControllerRawDataEquipment& controller);
    void WriteDevice(const DexRawDataEquipment& device);
    void WriteGpsAntennaSetting(const DexGpsAntennaSettings& settings);
    // Prisms and ppm only for a dataset holding total-station records. The
    // temperature is written in degrees Celsius and the pressure in hPa,
    // converted from the units the record keeps them in.
    void WriteObservationInfo(const DexObservationInfo& info, bool totalStation);
    // "jov:Prism" ("jov:PrismBS" for the backsight), nothing for a prism
    // without a name.
    void WritePrism(const DexObservationInfo& info, bool backsight);
    void WriteDlRun(const DexDLRun& run);

    // Total-station raw data. Raw records are known to the id generator by
    // their IDexRawDataInterface address.
    // One measurement: its value element by observation kind, then how it
    // was taken. Vertical angles are turned into the exchange form (the
    // negated angle for residuals).
    void WriteTsData(const DexTSRawData& data, bool residuals);
    // The children every total-station record begins with.
    void WriteTsRawDataCommon(const IDexTSRawDataInterface& record);
    void WriteWeatherInfo(const DexTSWeatherInfo& weather);
    void WriteSurveyorInfo(const DexTSSurveyorInfo& surveyor);
    void WriteSessionPattern(const DexTSSessionPattern& pattern);
    // The children of every sight, and the contents of a backsight or
    // backsight check.
    void WriteTsSightCommon(const DexTSRawDataSightInterface& sight);
    void WriteTsRawBS(const DexTSRawBackSightBase& backsight);
    // Station setups with what oriented them.
    void WriteTsRawStn(const DexTSRawStn& station);
    void WriteTsRawResection(const DexTSRawResection& resection);
    void WriteTsRawResShot(const DexTSRawResShot& shot);
    void WriteAdditionalResectionData(const DexAdditionalResectionData& data);
    void WriteTsRawRefLine(const DexTSRawRefLine& line);
    void WriteTsRawRefLineShot(const DexTSRawRefLineShot& shot);
    void WriteTsRawRefDirection(const DexTSRawRefDirection& direction);
    void WriteTsRawRefDirectionShot(const DexTSRawRefDirectionShot& shot);
    // The whole item element of a total-station record; shots of reference
    // lines and directions, and unknown kinds, are reported and skipped.
    void WriteTsRawData(const IDexTSRawDataInterface& record, bool reference);
    void WriteTsRawFS(const DexTSRawFS& foresight);
    void WriteTsRawSS(const DexTSRawSS& sideshot);
    void WriteTsRawStakeout(const DexTSRawStakeout& stakeout);

    // GNSS raw data. The item writer writes the whole element; unknown
    // record and offset kinds are reported and skipped.
    void WriteGnssRawData(const IDexGpsRawDataInterface& record, bool reference);
    void WriteGpsRawDataCommon(const IDexGpsRawDataInterface& record);
    void WriteGpsBaseStation(const DexGpsBaseStation& station);
    // Also the contents of a localization point's "jov:PositionData".
    void WriteGpsPosition(const DexGpsPosition& position);
    void WriteGpsOffsetCommon(const DexGpsOffset& offset);
    void WriteGpsOffsetTwoDistances(const DexTwoDistGpsOffset& offset);
    // Entries in six decimals at most, unconverted.
    void WriteCovarianceMatrix(const DexGpsCoordCovMatrix& matrix);
    void WriteGpsDop(const DexGpsDop& dop);
    static jov_text::CJovStringW SolutionTypeWord(int code);

    // Level sights, raw notes and prisms: the contents of their elements.
    void WriteDlRawData(const DexDLRawDataSight& sight);
    void WriteDlMeasureData(const DexDLRawData& data);
    void WriteRawNote(const DexRawNote& note);
    void WritePrismInfo(const DexPrismInfo& prism);

    // Localizations and the coordinate systems of datasets: the contents of
    // their elements. A localization point without its measured position
    // is left out of the localization.
    void WriteLocalization(const DexLocalization& localization);
    void WriteLocalizationPoint(const DexLocalizationPoint& point);
    void WriteCoordSystemInfo(const cs_utils::DexCoordinateSystemInfo& system);
    // One self-closing "jov:MeasurementSession" with its id and references.
    void WriteMeasurementSession(const MeasurementSessionRefs& session);

private:
    // "jov:Amounts" with one "jov:Amount" per station interval of a
    // quantity or task; nothing for an empty list.
    template <class Owner>
    void WriteStationAmounts(const Owner& owner);
    // "jov:LineDrawProperties" when the properties hold anything to write.
    void WriteLineDrawPropertiesElement(const DexDrawLineProperties* properties);
    // An empty element whose only attribute "idRef" names the object.
    void WriteReference(const jov_text::CJovStringW& name, int code, const void* object);
    // Writes the start tag, bare when the tag holds no attribute.
    void WriteOpenTag(const XmlTag& tag);
    // "jov:Station" of a plan object with its own id and no bulge.
    void WriteObjectStation(const DexStation& station);
    // One "jov:Code" per code of the object, empty entries passed over.
    void WriteObjectCodes(const DexObject& object, bool fullReference);

    // "jov:Units" of a coordinate-system definition, naming each unit that
    // is not the not-set code of its list; nothing when none is named.
    void WriteCsUnits(int linear, int angle, int scale, int latLon);
    // The stored name of a data file placed beside the output; nothing when
    // the file has no name or cannot be placed (the placing reports that).
    void WritePlacedDataFile(const jov_text::CJovStringW& name, const DexExternalDataFile& file);
    // A position element (start tag, WritePosition3D, end tag) for a
    // position that is present and valid; nothing otherwise.
    void WritePositionElement(const jov_text::CJovStringW& name, const DexPosition3D* position);
    // One "jov:PhotoNote" per note of the list and one "jov:Code" (with the
    // library entry written in full) per code of a survey record.
    void WritePhotoNoteList(const DexPhotoNotes* notes);
    void WriteRecordCodes(const DexCodesDataInterface& codes);
    // The start tag, WriteTsData and the end tag.
    void WriteTsDataElement(const jov_text::CJovStringW& name, const DexTSRawData& data, bool residuals);

    IdGenerator* m_ids;
    IWriterListener* m_listener;
};

// Appends the word of point flag `flag` (1 to 7) and one blank when the
// station has that flag.
void AppendPointFlagWord(const DexStation& station, jov_text::CJovStringW& text, int flag);

} // namespace jov::ie
