#pragma once

// The receiver of everything the exchange XML reader reads: records,
// elements outside the bound paths and progress.
//
// A record handed over as std::unique_ptr<T>& passes to the listener when it
// moves it out (and answers true, where there is an answer); left in place it
// stays with the element reader, which drops it and reports that it was not
// added. A shared record is shared; where the reader uses the answer, false
// makes it report the refusal. Operations that answer a record give the
// reader an object the listener owns, which the reader fills and may link
// under an id; null means nothing was created.

#include "reader/OstrelXmlElemReader.h"

#include "ieObjects/IESettings.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

namespace jov::ie {

class DexAlignment;
class DexBackgroundImage;
class DexBimProject;
class DexBlockDefinition;
class DexCodeDescription;
class DexCustomLineStyle;
class DexCustomPointSymbol;
class DexDLRun;
class DexFieldReport;
class DexGpsAntennaSettings;
class DexLayer;
class DexLocalization;
class DexLocationIntersection;
class DexObject;
class DexObjectList;
class DexObservationInfo;
class DexOrientationJob;
class DexPlane;
class DexPointCloudSet;
class DexPrismInfo;
class DexQuickCodesGroup;
class DexRawDataEquipment;
class DexRegion;
class DexRoadTemplate;
class DexScanningSession;
class DexStaEquationSet;
class DexStakeReport;
class DexStakeReportConfig;
class DexSurface;
class DexSurveyXSectionSet;
class DexTask;
class DexTaskDependency;
class DexTaskLocation;
class DexTaskMaterial;
class DexTaskQuantity;
class DexTexture;
class DexTextureImage;
class DexTransmitterData;
class DexTransmitterInfo;
class DexZelvioCalibration;
class IDexAlignmentPart;
class IDexRawDataInterface;

namespace cs_utils {
class DexCoordinateSystemInfo;
class DexDatum;
class DexEllipsoidDefinition;
class DexGrid;
} // namespace cs_utils

class OstrelXmlElemReader::IReaderListener {
public:
    virtual ~IReaderListener() = default;

    virtual void OnDefaultLayer(DexLayer* layer) = 0;
    virtual bool OnStaEquationSet(std::unique_ptr<DexStaEquationSet>& set) = 0;
    virtual bool OnHorizontalAlignment(std::unique_ptr<IDexAlignmentPart>& part) = 0;
    virtual bool OnVerticalAlignment(std::unique_ptr<IDexAlignmentPart>& part) = 0;
    virtual bool OnCrossSectionSet(std::unique_ptr<IDexAlignmentPart>& part) = 0;
    virtual bool OnRoadStringSet(std::unique_ptr<IDexAlignmentPart>& part) = 0;
    virtual bool OnRoadTemplate(std::unique_ptr<DexRoadTemplate>& roadTemplate) = 0;
    virtual bool OnAlignment(std::unique_ptr<DexAlignment>& alignment) = 0;
    virtual bool OnLayer(std::unique_ptr<DexLayer>& layer) = 0;
    virtual bool OnCodeDescription(std::unique_ptr<DexCodeDescription>& description) = 0;
    virtual bool OnPointObject(std::unique_ptr<DexObject>& object, const jov_text::CJovStringW& dataset) = 0;
    virtual bool OnLineObject(std::unique_ptr<DexObject>& object, const jov_text::CJovStringW& dataset) = 0;
    virtual bool OnSurface(std::unique_ptr<DexSurface>& surface) = 0;
    virtual bool OnScanningSession(std::unique_ptr<DexScanningSession>& session,
                                   const jov_text::CJovStringW& dataset) = 0;
    virtual bool OnOrientationJob(std::unique_ptr<DexOrientationJob>& job) = 0;
    virtual bool OnFieldReport(std::unique_ptr<DexFieldReport>& report, const jov_text::CJovStringW& dataset) = 0;
    virtual bool OnRegion(std::unique_ptr<DexRegion>& region) = 0;
    virtual bool OnObjectList(std::unique_ptr<DexObjectList>& list) = 0;
    virtual bool OnImage(const boost::shared_ptr<DexBackgroundImage>& image, const jov_text::CJovStringW& dataset) = 0;
    virtual void OnApplicationInfo(const jov_text::CJovStringW& application, const jov_text::CJovStringW& serialNumber,
                                   const jov_text::CJovStringW& description, const jov_text::CJovStringW& version) = 0;
    virtual void OnProjectInfo(const jov_text::CJovStringW& name, const jov_text::CJovStringW& comment,
                               const jov_text::CJovStringW& surveyor) = 0;
    // 100-nanosecond intervals since 1601-01-01.
    virtual void OnCreationTime(std::int64_t fileTime) = 0;
    virtual void OnProjectUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature,
                                std::int32_t pressure, std::int32_t volume) = 0;
    virtual void OnUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature, std::int32_t pressure,
                         std::int32_t volume) = 0;
    virtual void OnDisplaySettings(const DexDisplayCoordSystem& settings) = 0;
    virtual void OnReportSettings(const jov_text::CJovStringW& stakeTitle, const jov_text::CJovStringW& fieldTitle,
                                  const jov_text::CJovStringW& logoPath) = 0;
    virtual void OnSymbolSettings(double customSymbolSize, double proposedScale) = 0;
    virtual void OnMeasurementSession(const jov::XmlElement::Ptr& element) = 0;
    // The variant is the shot type of a level sight or the measure type of a
    // foresight or sideshot.
    virtual IDexRawDataInterface* CreateRawData(std::int32_t type, const jov_text::CJovStringW& id,
                                                const jov_text::CJovStringW& sessionId, std::int32_t variant) = 0;
    virtual bool OnOtherElementStart(const jov_text::CJovStringW& name) = 0;
    virtual bool OnOtherElementEnd(const jov::XmlElement::Ptr& element) = 0;
    virtual bool OnLocalization(const boost::shared_ptr<DexLocalization>& localization) = 0;
    virtual void* OnCoordSystemInfo(const jov_text::CJovStringW& id,
                                    const cs_utils::DexCoordinateSystemInfo& system) = 0;
    // The name the writer gave the dataset of the coordinate system `id`.
    virtual void OnDatasetName(const jov_text::CJovStringW& id, const jov_text::CJovStringW& name)
    {
        (void)id;
        (void)name;
    }
    // The dataset, by its coordinate system's id, of the surface or the
    // alignment whose reading begins.
    virtual void OnRecordDataset(const jov_text::CJovStringW& id) { (void)id; }
    virtual bool OnObservationInfo(const boost::shared_ptr<DexObservationInfo>& info,
                                   const jov_text::CJovStringW& dataset) = 0;
    virtual DexRawDataEquipment* OnDevice(std::int32_t kind) = 0;
    virtual DexRawDataEquipment* OnController() = 0;
    virtual bool OnDlRun(std::unique_ptr<DexDLRun>& run) = 0;
    virtual bool OnGpsAntennaSetting(std::unique_ptr<DexGpsAntennaSettings>& settings) = 0;
    virtual bool OnBlockDefinition(const boost::shared_ptr<DexBlockDefinition>& definition) = 0;
    virtual bool OnPointSymbol(const boost::shared_ptr<DexCustomPointSymbol>& symbol) = 0;
    virtual bool OnLineStyle(const boost::shared_ptr<DexCustomLineStyle>& style) = 0;
    virtual bool OnTextureImage(const boost::shared_ptr<DexTextureImage>& image) = 0;
    virtual bool OnTexture(const boost::shared_ptr<DexTexture>& texture) = 0;
    virtual bool OnLocation(const boost::shared_ptr<DexTaskLocation>& location) = 0;
    virtual bool OnMaterial(const boost::shared_ptr<DexTaskMaterial>& material) = 0;
    virtual bool OnQuantity(const boost::shared_ptr<DexTaskQuantity>& quantity) = 0;
    virtual bool OnTask(const boost::shared_ptr<DexTask>& task) = 0;
    virtual bool OnDependency(const boost::shared_ptr<DexTaskDependency>& dependency) = 0;
    virtual bool OnLocationIntersection(const boost::shared_ptr<DexLocationIntersection>& intersection) = 0;
    virtual void OnQuickCodesGroup(const boost::shared_ptr<DexQuickCodesGroup>& group) = 0;
    virtual void OnZelvioCalibration(const boost::shared_ptr<DexZelvioCalibration>& calibration) = 0;
    virtual void OnTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info) = 0;
    virtual void OnTransmitterData(const boost::shared_ptr<DexTransmitterData>& data) = 0;
    virtual void OnStakeReportConfig(const boost::shared_ptr<DexStakeReportConfig>& config) = 0;
    virtual void OnStakeReport(const boost::shared_ptr<DexStakeReport>& report) = 0;
    // The action lives for the call only.
    virtual void OnDeleteAction(const OstrelXmlElemReader::DeleteAction& action) = 0;
    virtual void OnProgress(int dataType, std::uint64_t value, std::uint64_t maximum) = 0;
    // The object was linked under an id of that type code and number.
    virtual void OnObjectLinked(void* object, std::int32_t type, const jov_text::CJovStringW& number) = 0;
    virtual void OnEllipsoid(const boost::shared_ptr<cs_utils::DexEllipsoidDefinition>& ellipsoid) = 0;
    virtual void OnDatum(const boost::shared_ptr<cs_utils::DexDatum>& datum) = 0;
    virtual void OnGrid(const boost::shared_ptr<cs_utils::DexGrid>& grid) = 0;
    virtual bool OnSurveyXSectionSet(std::unique_ptr<DexSurveyXSectionSet>& set,
                                     const jov_text::CJovStringW& dataset) = 0;
    virtual bool OnPlane(const boost::shared_ptr<DexPlane>& plane) = 0;
    virtual bool OnBimProject(const boost::shared_ptr<DexBimProject>& project) = 0;
    // The document's record equal to the given values, appended when there
    // is none; the given record stays the caller's.
    virtual bool FindOrAddPrismInfo(const DexPrismInfo& prism, DexPrismInfo*& found) = 0;
    virtual bool OnPrismInfo(std::unique_ptr<DexPrismInfo>& prism) = 0;
    virtual bool OnPointCloud(const boost::shared_ptr<DexPointCloudSet>& set) = 0;
};

} // namespace jov::ie
