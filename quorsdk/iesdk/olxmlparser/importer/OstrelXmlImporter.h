#pragma once

// Imports one exchange XML document into a DexData: the element reader reads
// it and hands every record here, which files it into its dataset,
// dictionary or list. Datasets come from the document's coordinate systems;
// raw observations reach the datasets of their measurement sessions when the
// sessions have been read, or at the end of the document.

#include "importer/OlxmlRawDataManager.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "fs/UnzipArchive.h"
#include "ieObjects/IESettings.h"
#include "ieUtils/IEImporter.h"

#include <cstdint>
#include <map>
#include <memory>

namespace jov::ie {

class OstrelXmlImporter : public DexImporterImpl, public OstrelXmlElemReader::IReaderListener {
public:
    OstrelXmlImporter(DexData* document, const jov_text::CJovStringW& inputPath, const DexFormat* format);
    ~OstrelXmlImporter() override;

    int Import() override;

    // The reader of this import, for a package form that binds more or reads
    // from its archive.
    OstrelXmlElemReader& GetReader() { return *m_reader; }
    CUnZipArchive& GetArchive() { return m_archive; }

    void OnDefaultLayer(DexLayer* layer) override;
    bool OnStaEquationSet(std::unique_ptr<DexStaEquationSet>& set) override;
    bool OnHorizontalAlignment(std::unique_ptr<IDexAlignmentPart>& part) override;
    bool OnVerticalAlignment(std::unique_ptr<IDexAlignmentPart>& part) override;
    bool OnCrossSectionSet(std::unique_ptr<IDexAlignmentPart>& part) override;
    bool OnRoadStringSet(std::unique_ptr<IDexAlignmentPart>& part) override;
    bool OnRoadTemplate(std::unique_ptr<DexRoadTemplate>& roadTemplate) override;
    bool OnAlignment(std::unique_ptr<DexAlignment>& alignment) override;
    bool OnLayer(std::unique_ptr<DexLayer>& layer) override;
    bool OnCodeDescription(std::unique_ptr<DexCodeDescription>& description) override;
    bool OnPointObject(std::unique_ptr<DexObject>& object, const jov_text::CJovStringW& dataset) override;
    bool OnLineObject(std::unique_ptr<DexObject>& object, const jov_text::CJovStringW& dataset) override;
    bool OnSurface(std::unique_ptr<DexSurface>& surface) override;
    bool OnScanningSession(std::unique_ptr<DexScanningSession>& session,
                           const jov_text::CJovStringW& dataset) override;
    bool OnOrientationJob(std::unique_ptr<DexOrientationJob>& job) override;
    bool OnFieldReport(std::unique_ptr<DexFieldReport>& report, const jov_text::CJovStringW& dataset) override;
    bool OnRegion(std::unique_ptr<DexRegion>& region) override;
    bool OnObjectList(std::unique_ptr<DexObjectList>& list) override;
    bool OnImage(const boost::shared_ptr<DexBackgroundImage>& image, const jov_text::CJovStringW& dataset) override;
    void OnApplicationInfo(const jov_text::CJovStringW& application, const jov_text::CJovStringW& serialNumber,
                           const jov_text::CJovStringW& description, const jov_text::CJovStringW& version) override;
    void OnProjectInfo(const jov_text::CJovStringW& name, const jov_text::CJovStringW& comment,
                       const jov_text::CJovStringW& surveyor) override;
    void OnCreationTime(std::int64_t fileTime) override;
    void OnProjectUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature, std::int32_t pressure,
                        std::int32_t volume) override;
    void OnUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature, std::int32_t pressure,
                 std::int32_t volume) override;
    void OnDisplaySettings(const DexDisplayCoordSystem& settings) override;
    void OnReportSettings(const jov_text::CJovStringW& stakeTitle, const jov_text::CJovStringW& fieldTitle,
                          const jov_text::CJovStringW& logoPath) override;
    void OnSymbolSettings(double customSymbolSize, double proposedScale) override;
    void OnMeasurementSession(const jov::XmlElement::Ptr& element) override;
    IDexRawDataInterface* CreateRawData(std::int32_t type, const jov_text::CJovStringW& id,
                                        const jov_text::CJovStringW& sessionId, std::int32_t variant) override;
    bool OnOtherElementStart(const jov_text::CJovStringW& name) override;
    bool OnOtherElementEnd(const jov::XmlElement::Ptr& element) override;
    bool OnLocalization(const boost::shared_ptr<DexLocalization>& localization) override;
    void* OnCoordSystemInfo(const jov_text::CJovStringW& id, const cs_utils::DexCoordinateSystemInfo& system) override;
    void OnDatasetName(const jov_text::CJovStringW& id, const jov_text::CJovStringW& name) override;
    void OnRecordDataset(const jov_text::CJovStringW& id) override;
    bool OnObservationInfo(const boost::shared_ptr<DexObservationInfo>& info,
                           const jov_text::CJovStringW& dataset) override;
    DexRawDataEquipment* OnDevice(std::int32_t kind) override;
    DexRawDataEquipment* OnController() override;
    bool OnDlRun(std::unique_ptr<DexDLRun>& run) override;
    bool OnGpsAntennaSetting(std::unique_ptr<DexGpsAntennaSettings>& settings) override;
    bool OnBlockDefinition(const boost::shared_ptr<DexBlockDefinition>& definition) override;
    bool OnPointSymbol(const boost::shared_ptr<DexCustomPointSymbol>& symbol) override;
    bool OnLineStyle(const boost::shared_ptr<DexCustomLineStyle>& style) override;
    bool OnTextureImage(const boost::shared_ptr<DexTextureImage>& image) override;
    bool OnTexture(const boost::shared_ptr<DexTexture>& texture) override;
    bool OnLocation(const boost::shared_ptr<DexTaskLocation>& location) override;
    bool OnMaterial(const boost::shared_ptr<DexTaskMaterial>& material) override;
    bool OnQuantity(const boost::shared_ptr<DexTaskQuantity>& quantity) override;
    bool OnTask(const boost::shared_ptr<DexTask>& task) override;
    bool OnDependency(const boost::shared_ptr<DexTaskDependency>& dependency) override;
    bool OnLocationIntersection(const boost::shared_ptr<DexLocationIntersection>& intersection) override;
    void OnQuickCodesGroup(const boost::shared_ptr<DexQuickCodesGroup>& group) override;
    void OnZelvioCalibration(const boost::shared_ptr<DexZelvioCalibration>& calibration) override;
    void OnTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info) override;
    void OnTransmitterData(const boost::shared_ptr<DexTransmitterData>& data) override;
    void OnStakeReportConfig(const boost::shared_ptr<DexStakeReportConfig>& config) override;
    void OnStakeReport(const boost::shared_ptr<DexStakeReport>& report) override;
    void OnDeleteAction(const OstrelXmlElemReader::DeleteAction& action) override;
    void OnProgress(int dataType, std::uint64_t value, std::uint64_t maximum) override;
    void OnObjectLinked(void* object, std::int32_t type, const jov_text::CJovStringW& number) override;
    void OnEllipsoid(const boost::shared_ptr<cs_utils::DexEllipsoidDefinition>& ellipsoid) override;
    void OnDatum(const boost::shared_ptr<cs_utils::DexDatum>& datum) override;
    void OnGrid(const boost::shared_ptr<cs_utils::DexGrid>& grid) override;
    bool OnSurveyXSectionSet(std::unique_ptr<DexSurveyXSectionSet>& set,
                             const jov_text::CJovStringW& dataset) override;
    bool OnPlane(const boost::shared_ptr<DexPlane>& plane) override;
    bool OnBimProject(const boost::shared_ptr<DexBimProject>& project) override;
    bool FindOrAddPrismInfo(const DexPrismInfo& prism, DexPrismInfo*& found) override;
    bool OnPrismInfo(std::unique_ptr<DexPrismInfo>& prism) override;
    bool OnPointCloud(const boost::shared_ptr<DexPointCloudSet>& set) override;

protected:
    // Document kind of the callback registration.
    OstrelXmlImporter(DexData* document, const jov_text::CJovStringW& inputPath, const DexFormat* format,
                      int documentKind);

private:
    // The dataset of that exact name, which becomes the active one; null
    // when there is none.
    // The dataset of the coordinate system with that id (a dataset keeps
    // the name the writer gave it), else the dataset of that name; made the
    // active one.
    DexDataset* FindDatasetByName(const jov_text::CJovStringW& name);
    // Raw records still waiting at the end of the document; false when some
    // could not be attached (each is reported).
    bool AttachRemainingRawData();

    int m_documentKind;
    CUnZipArchive m_archive;
    std::unique_ptr<OstrelXmlElemReader> m_reader;
    std::int64_t m_equipmentCounter = 0;
    DexJobInfo m_jobInfo;
    detail::OlxmlRawDataManager m_rawData;
    // Datasets by the id of their coordinate system in the document.
    std::map<jov_text::CJovStringW, DexDataset*> m_datasetsBySystem;
};

} // namespace jov::ie
