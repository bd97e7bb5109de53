#include "importer/OstrelXmlImporter.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDatum.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEGpsOffset.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEGrid.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IELocalization.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IESurveyXSection.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"
#include "ieObjects/IEZelvioCalibration.h"
#include "ieUtils/IECancelFlag.h"
#include "ieUtils/IEResultCodes.h"
#include "ieUtils/IEXmlLoggers.h"
#include "jovsys/jov_logging.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kImporterSource = "quorsdk\\iesdk\\olxmlparser\\importer\\OstrelXmlImporter";

// Codes of the id prefixes whose records the importer reaches.
constexpr std::int32_t kDeviceType = 12;
constexpr std::int32_t kControllerType = 13;
constexpr std::int32_t kDlRunType = 10;
constexpr std::int32_t kAntennaSettingType = 11;

// The type code under which a raw record of the listener's codes is linked:
// level sights, GNSS records, notes and total-station records.
std::int32_t OstrelRawLinkType(std::int32_t code)
{
    if (code == 27) {
        return 27;
    }
    if (code == 77) {
        return 25;
    }
    return code <= 82 ? 26 : 28;
}

std::unique_ptr<IDexRawDataInterface> OstrelCreateRawRecord(std::int32_t code, std::int32_t variant)
{
    constexpr int kNoHistory = -1;
    switch (code) {
    case 27:
        return std::make_unique<DexRawNote>();
    case 77:
        return std::make_unique<DexDLRawDataSight>(variant);
    case 78:
        return std::make_unique<DexAzimuthDistanceGpsOffset>();
    case 79:
        return std::make_unique<DexPtlGpsOffset>();
    case 80:
        return std::make_unique<DexTwoDistGpsOffset>();
    case 81:
        return std::make_unique<DexGpsBaseStation>();
    case 82:
        return std::make_unique<DexGpsPosition>();
    case 83:
        return std::make_unique<DexTSRawBkb>();
    case 84:
        return std::make_unique<DexTSRawBS>();
    case 85:
        return std::make_unique<DexTSRawFS>(variant, kNoHistory);
    case 86:
        return std::make_unique<DexTSRawSS>(variant);
    case 87:
        return std::make_unique<DexTSRawMlm>();
    case 88:
        return std::make_unique<DexTSRawResShot>();
    case 89:
        return std::make_unique<DexTSRawStn>(kNoHistory);
    case 90:
        return std::make_unique<DexTSRawStakeout>(kNoHistory);
    default:
        return nullptr;
    }
}

// The id part of a linked record, reached through the class it is linked as;
// null for the kinds that carry none.
IDexIdInterface* OstrelIdPartOf(void* object, std::int32_t type)
{
    switch (type) {
    case 0:
        return static_cast<DexStation*>(object);
    case 1:
        return static_cast<DexCodeDescription*>(object);
    case 10:
        return static_cast<DexDLRun*>(object);
    case 11:
        return static_cast<DexGpsAntennaSettings*>(object);
    case 12:
    case 13:
        return static_cast<DexRawDataEquipment*>(object);
    case 14:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexStaEquationSet*>(object));
    case 15:
    case 16:
    case 19:
    case 20:
        return dynamic_cast<IDexIdInterface*>(static_cast<IDexAlignmentPart*>(object));
    case 18:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexRoadTemplate*>(object));
    case 21:
        return static_cast<cs_utils::DexCoordinateSystemInfo*>(object);
    case 22:
        return static_cast<DexLayer*>(object);
    case 24:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexSurface*>(object));
    case 27:
        return dynamic_cast<IDexIdInterface*>(static_cast<IDexRawDataInterface*>(object));
    case 31:
        return static_cast<DexFieldReport*>(object);
    case 32:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexScanningSession*>(object));
    case 33:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexOrientationJob*>(object));
    case 35:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexRegion*>(object));
    case 36:
        return static_cast<DexObjectList*>(object);
    case 37:
        return static_cast<DexObservationInfo*>(object);
    case 38:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexBlockDefinition*>(object));
    case 40:
        return static_cast<DexCustomPointSymbol*>(object);
    case 41:
        return static_cast<DexCustomLineStyle*>(object);
    case 42:
        return static_cast<DexTextureImage*>(object);
    case 43:
        return static_cast<DexTexture*>(object);
    case 44:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexTaskLocation*>(object));
    case 45:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexTaskMaterial*>(object));
    case 46:
        return static_cast<DexTaskQuantity*>(object);
    case 47:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexTask*>(object));
    case 48:
        return static_cast<DexTaskDependency*>(object);
    case 49:
        return static_cast<DexLocationIntersection*>(object);
    case 50:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexBackgroundImage*>(object));
    case 53:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexTransmitterData*>(object));
    case 54:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexTransmitterInfo*>(object));
    case 55:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexZelvioCalibration*>(object));
    case 62:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexPlane*>(object));
    case 73:
        return dynamic_cast<IDexIdInterface*>(static_cast<DexAlignment*>(object));
    default:
        if ((type >= 2 && type <= 9) || type == 39) {
            return dynamic_cast<IDexIdInterface*>(static_cast<DexObject*>(object));
        }
        return nullptr;
    }
}

} // namespace

OstrelXmlImporter::OstrelXmlImporter(DexData* document, const CJovStringW& inputPath, const DexFormat* format)
    : OstrelXmlImporter(document, inputPath, format, OstrelXmlElemReader::DocumentExchange)
{
}

OstrelXmlImporter::OstrelXmlImporter(DexData* document, const CJovStringW& inputPath, const DexFormat* format,
                                     int documentKind)
    : DexImporterImpl(document, inputPath, format), m_documentKind(documentKind)
{
    const DexSettings defaults;
    const DexSettings& settings = document ? document->GetSettings() : defaults;
    m_reader = std::make_unique<OstrelXmlElemReader>(this, false, settings.DistanceUnitsOverride,
                                                     settings.AngleUnitsOverride, settings.VolumeUnitsOverride);
}

OstrelXmlImporter::~OstrelXmlImporter() = default;

int OstrelXmlImporter::Import()
{
    if (m_document == nullptr) {
        return result_code::Failure;
    }
    m_reader->RegisterCallbacks(m_documentKind);
    int result = m_archive.IsOpen() ? m_reader->ReadZipEntry(m_inputPath, m_archive) : m_reader->Read(m_inputPath);
    // A document read with errors still has its job, with its units.
    if (result == result_code::Success || result == result_code::DoneWithErrors) {
        m_document->CopyJobInfo(m_jobInfo);
    }
    if ((result == result_code::Success || result == result_code::DoneWithErrors) && !AttachRemainingRawData()) {
        result = result_code::DoneWithErrors;
    }
    return DexCancelFlag::IsSet() ? result_code::Cancelled : result;
}

bool OstrelXmlImporter::AttachRemainingRawData()
{
    bool attached = true;
    m_rawData.Attach(
        [&attached](const CJovStringW& message) {
            attached = false;
            DexXmlImportLogger::LogErrorCopy(DexXmlImportLogger::LevelError, 0, message);
        },
        true);
    return attached;
}

DexDataset* OstrelXmlImporter::FindDatasetByName(const CJovStringW& name)
{
    if (const auto bySystem = m_datasetsBySystem.find(name); bySystem != m_datasetsBySystem.end()) {
        for (int index = 0; index < m_document->GetDatasetCount(); ++index) {
            if (m_document->GetDataset(index) == bySystem->second) {
                m_document->SetActiveDataset(index);
                return bySystem->second;
            }
        }
    }
    for (int index = 0; index < m_document->GetDatasetCount(); ++index) {
        DexDataset* dataset = m_document->GetDataset(index);
        if (dataset->GetName().View() == name.View()) {
            m_document->SetActiveDataset(index);
            return dataset;
        }
    }
    return nullptr;
}

// ---- the listener ----

void OstrelXmlImporter::OnDefaultLayer(DexLayer* layer)
{
    if (layer == nullptr) {
        return;
    }
    DexDrawDictionary& layers = m_document->GetLayers();
    for (int index = 0; index < layers.GetLayerCount(); ++index) {
        if (layers.GetLayer(index) == layer) {
            layers.SetDefaultLayer(index);
            return;
        }
    }
}

bool OstrelXmlImporter::OnStaEquationSet(std::unique_ptr<DexStaEquationSet>& set)
{
    return m_document->AddStaEquationSet(set);
}

bool OstrelXmlImporter::OnHorizontalAlignment(std::unique_ptr<IDexAlignmentPart>& part)
{
    m_document->AddAlignmentPart(std::move(part));
    return true;
}

bool OstrelXmlImporter::OnVerticalAlignment(std::unique_ptr<IDexAlignmentPart>& part)
{
    m_document->AddAlignmentPart(std::move(part));
    return true;
}

bool OstrelXmlImporter::OnCrossSectionSet(std::unique_ptr<IDexAlignmentPart>& part)
{
    m_document->AddAlignmentPart(std::move(part));
    return true;
}

bool OstrelXmlImporter::OnRoadStringSet(std::unique_ptr<IDexAlignmentPart>& part)
{
    m_document->AddAlignmentPart(std::move(part));
    return true;
}

bool OstrelXmlImporter::OnRoadTemplate(std::unique_ptr<DexRoadTemplate>& roadTemplate)
{
    m_document->AddRoadTemplate(std::move(roadTemplate));
    return true;
}

bool OstrelXmlImporter::OnAlignment(std::unique_ptr<DexAlignment>& alignment)
{
    m_document->GetActiveDataset()->AddAlignment(std::move(alignment));
    return true;
}

bool OstrelXmlImporter::OnLayer(std::unique_ptr<DexLayer>& layer)
{
    m_document->GetLayers().AddLayer(std::move(layer));
    return true;
}

bool OstrelXmlImporter::OnCodeDescription(std::unique_ptr<DexCodeDescription>& description)
{
    m_document->AddCodeDescription(std::move(description));
    return true;
}

bool OstrelXmlImporter::OnPointObject(std::unique_ptr<DexObject>& object, const CJovStringW& dataset)
{
    if (!object) {
        return false;
    }
    return OnLineObject(object, dataset);
}

bool OstrelXmlImporter::OnLineObject(std::unique_ptr<DexObject>& object, const CJovStringW& dataset)
{
    DexDataset* found = FindDatasetByName(dataset);
    if (found == nullptr) {
        return false;
    }
    found->AddObject(object);
    return true;
}

bool OstrelXmlImporter::OnSurface(std::unique_ptr<DexSurface>& surface)
{
    m_document->GetActiveDataset()->AddSurface(std::move(surface));
    return true;
}

bool OstrelXmlImporter::OnScanningSession(std::unique_ptr<DexScanningSession>& session, const CJovStringW& dataset)
{
    DexDataset* found = FindDatasetByName(dataset);
    if (found == nullptr) {
        return false;
    }
    found->AddScanningSession(std::move(session));
    return true;
}

bool OstrelXmlImporter::OnOrientationJob(std::unique_ptr<DexOrientationJob>& job)
{
    m_document->GetActiveDataset()->AddOrientationJob(std::move(job));
    return true;
}

bool OstrelXmlImporter::OnFieldReport(std::unique_ptr<DexFieldReport>& report, const CJovStringW& dataset)
{
    DexDataset* found = FindDatasetByName(dataset);
    if (found == nullptr) {
        return false;
    }
    found->AddFieldReport(std::move(report));
    return true;
}

bool OstrelXmlImporter::OnRegion(std::unique_ptr<DexRegion>& region)
{
    m_document->GetActiveDataset()->AddRegion(std::move(region));
    return true;
}

bool OstrelXmlImporter::OnObjectList(std::unique_ptr<DexObjectList>& list)
{
    // A list named like one already there is dropped without a word.
    if (!m_document->GetActiveDataset()->AddObjectList(list)) {
        list.reset();
    }
    return true;
}

bool OstrelXmlImporter::OnImage(const boost::shared_ptr<DexBackgroundImage>& image, const CJovStringW& dataset)
{
    DexDataset* found = FindDatasetByName(dataset);
    return found != nullptr && found->AddImage(image);
}

void OstrelXmlImporter::OnApplicationInfo(const CJovStringW& application, const CJovStringW& serialNumber,
                                          const CJovStringW& description, const CJovStringW& version)
{
    m_jobInfo.Application = application;
    m_jobInfo.SerialNumber = serialNumber;
    m_jobInfo.Description = description;
    m_jobInfo.Version = version;
}

void OstrelXmlImporter::OnProjectInfo(const CJovStringW& name, const CJovStringW& comment,
                                      const CJovStringW& surveyor)
{
    m_jobInfo.JobName = name;
    m_jobInfo.Comment = comment;
    m_jobInfo.Surveyor = surveyor;
}

void OstrelXmlImporter::OnCreationTime(std::int64_t fileTime)
{
    m_jobInfo.CreationTime = fileTime;
    m_jobInfo.CreationTimeSet = true;
}

// The document's "not given" temperature and pressure codes are the job's
// unset codes.
void OstrelXmlImporter::OnProjectUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature,
                                       std::int32_t pressure, std::int32_t volume)
{
    m_jobInfo.DistanceUnits = distance;
    m_jobInfo.AngleUnits = angle;
    m_jobInfo.TemperatureUnits =
        temperature == OstrelXmlReader::NoTemperatureUnit ? UnsetTemperatureUnits : temperature;
    m_jobInfo.PressureUnits = pressure == OstrelXmlReader::NoPressureUnit ? UnsetPressureUnits : pressure;
    m_jobInfo.VolumeUnits = volume;
}

void OstrelXmlImporter::OnUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature,
                                std::int32_t pressure, std::int32_t volume)
{
    if (m_jobInfo.DistanceUnits == UnsetLinearUnits) {
        m_jobInfo.DistanceUnits = distance;
    }
    if (m_jobInfo.AngleUnits == UnsetAngleUnits) {
        m_jobInfo.AngleUnits = angle;
    }
    if (m_jobInfo.TemperatureUnits == UnsetTemperatureUnits && temperature != OstrelXmlReader::NoTemperatureUnit) {
        m_jobInfo.TemperatureUnits = temperature;
    }
    if (m_jobInfo.PressureUnits == UnsetPressureUnits && pressure != OstrelXmlReader::NoPressureUnit) {
        m_jobInfo.PressureUnits = pressure;
    }
    if (m_jobInfo.VolumeUnits == UnsetLinearUnits) {
        m_jobInfo.VolumeUnits = volume;
    }
}

void OstrelXmlImporter::OnDisplaySettings(const DexDisplayCoordSystem& settings)
{
    m_jobInfo.DisplayCoordSystem = settings;
    m_jobInfo.DisplayCoordSystemSet = true;
}

void OstrelXmlImporter::OnReportSettings(const CJovStringW& stakeTitle, const CJovStringW& fieldTitle,
                                         const CJovStringW& logoPath)
{
    DexSettings settings(m_document->GetSettings());
    settings.StakeReportTitle = stakeTitle;
    settings.FieldReportTitle = fieldTitle;
    if (!logoPath.IsEmpty()) {
        settings.LogoFile.SetFileFromPath(m_reader->GetDocumentPath(), logoPath);
    }
    settings.ReportSettingsPresent = true;
    m_document->GetSettings() = settings;
}

void OstrelXmlImporter::OnSymbolSettings(double customSymbolSize, double proposedScale)
{
    DexSettings settings(m_document->GetSettings());
    settings.CustomSymbolSize = customSymbolSize;
    settings.ProposedScale = proposedScale;
    m_document->GetSettings() = settings;
}

void OstrelXmlImporter::OnMeasurementSession(const jov::XmlElement::Ptr& element)
{
    const CJovStringW empty;
    const CJovStringW device = element->GetAttribute(CJovStringW(u"deviceIdRef"), empty);
    const CJovStringW controller = element->GetAttribute(CJovStringW(u"controllerIdRef"), empty);
    const CJovStringW dlRun = element->GetAttribute(CJovStringW(u"dlRunIdRef"), empty);
    const CJovStringW antenna = element->GetAttribute(CJovStringW(u"gpsAntIdRef"), empty);
    const CJovStringW dataset = element->GetAttribute(CJovStringW(u"csIdRef"), empty);
    const CJovStringW id = OstrelXmlElemReader::ReadIdAttribute(element);

    detail::OlxmlRawDataManager::SessionReferences references;
    references.device = static_cast<DexRawDataEquipment*>(m_reader->FindLinkedObject(device, kDeviceType));
    references.controller =
        static_cast<DexRawDataEquipment*>(m_reader->FindLinkedObject(controller, kControllerType));
    references.dlRun = static_cast<DexDLRun*>(m_reader->FindLinkedObject(dlRun, kDlRunType));
    references.antennaSetting =
        static_cast<DexGpsAntennaSettings*>(m_reader->FindLinkedObject(antenna, kAntennaSettingType));
    references.dataset = FindDatasetByName(dataset);
    m_rawData.SetSession(id, references);
}

IDexRawDataInterface* OstrelXmlImporter::CreateRawData(std::int32_t type, const CJovStringW& id,
                                                       const CJovStringW& sessionId, std::int32_t variant)
{
    std::unique_ptr<IDexRawDataInterface> record = OstrelCreateRawRecord(type, variant);
    if (!record) {
        return nullptr;
    }
    IDexRawDataInterface* created = record.get();
    m_rawData.Add(std::move(record), sessionId);
    m_reader->LinkObject(id, created, OstrelRawLinkType(type));
    return created;
}

bool OstrelXmlImporter::OnOtherElementStart(const CJovStringW&)
{
    return true;
}

bool OstrelXmlImporter::OnOtherElementEnd(const jov::XmlElement::Ptr& element)
{
    if (element->GetName().Compare(u"jov:MeasurementSessions") != 0) {
        return true;
    }
    // A record whose session is not there is left out; the others and the
    // rest of the document still count.
    const std::int64_t line = jov::XmlExpatHybridParser::GetCurrentElementLine();
    m_rawData.Attach(
        [this, line](const CJovStringW& message) {
            DexXmlImportLogger::LogErrorCopy(DexXmlImportLogger::LevelError, line,
                                             message + CJovStringW(u": the raw record is left out"));
            m_reader->NoteSeverity(jov::XmlExpatHybridParser::severityError, line);
        },
        true);
    return true;
}

bool OstrelXmlImporter::OnLocalization(const boost::shared_ptr<DexLocalization>&)
{
    return true;
}

void* OstrelXmlImporter::OnCoordSystemInfo(const CJovStringW& id, const cs_utils::DexCoordinateSystemInfo& system)
{
    auto dataset = std::make_unique<DexDataset>(id);
    dataset->SetCoordinateSystem(system);
    DexDataset* added = dataset.get();
    m_document->AddDataset(std::move(dataset));
    m_datasetsBySystem[id] = added;
    return &added->GetCoordinateSystem();
}

void OstrelXmlImporter::OnDatasetName(const CJovStringW& id, const CJovStringW& name)
{
    if (const auto found = m_datasetsBySystem.find(id); found != m_datasetsBySystem.end()) {
        found->second->SetName(name);
    }
}

void OstrelXmlImporter::OnRecordDataset(const CJovStringW& id)
{
    FindDatasetByName(id);
}

bool OstrelXmlImporter::OnObservationInfo(const boost::shared_ptr<DexObservationInfo>& info,
                                          const CJovStringW& dataset)
{
    DexDataset* found = FindDatasetByName(dataset);
    if (found == nullptr) {
        return false;
    }
    m_document->SetObservationInfo(found, info);
    return true;
}

DexRawDataEquipment* OstrelXmlImporter::OnDevice(std::int32_t kind)
{
    ++m_equipmentCounter;
    std::unique_ptr<DexRawDataEquipment> equipment = CreateRawDataEquipment(kind);
    if (!equipment) {
        return nullptr;
    }
    return m_document->AddRawDataEquipment(std::int32_t(m_equipmentCounter), std::move(equipment));
}

DexRawDataEquipment* OstrelXmlImporter::OnController()
{
    return OnDevice(DexRawDataEquipment::KindController);
}

bool OstrelXmlImporter::OnDlRun(std::unique_ptr<DexDLRun>& run)
{
    if (run && m_document->FindDlRun(run->GetName()) != nullptr) {
        jov_logging::DbgChk(kImporterSource, __LINE__, "");
    }
    m_document->AddDlRun(std::move(run));
    return true;
}

bool OstrelXmlImporter::OnGpsAntennaSetting(std::unique_ptr<DexGpsAntennaSettings>& settings)
{
    if (settings) {
        m_document->AddGpsAntennaSettings(std::move(settings));
    }
    return true;
}

bool OstrelXmlImporter::OnBlockDefinition(const boost::shared_ptr<DexBlockDefinition>& definition)
{
    m_document->GetBlockDefinitions().AddBlockDefinition(definition, false);
    return true;
}

bool OstrelXmlImporter::OnPointSymbol(const boost::shared_ptr<DexCustomPointSymbol>& symbol)
{
    return m_document->GetCustomStyles().AddPointSymbol(symbol, true);
}

bool OstrelXmlImporter::OnLineStyle(const boost::shared_ptr<DexCustomLineStyle>& style)
{
    return m_document->GetCustomStyles().AddLineStyle(style);
}

bool OstrelXmlImporter::OnTextureImage(const boost::shared_ptr<DexTextureImage>& image)
{
    return m_document->GetCustomStyles().AddTextureImage(image);
}

bool OstrelXmlImporter::OnTexture(const boost::shared_ptr<DexTexture>& texture)
{
    return m_document->GetCustomStyles().AddTexture(texture);
}

bool OstrelXmlImporter::OnLocation(const boost::shared_ptr<DexTaskLocation>& location)
{
    return m_document->GetManagement().AddLocation(location);
}

bool OstrelXmlImporter::OnMaterial(const boost::shared_ptr<DexTaskMaterial>& material)
{
    return m_document->GetManagement().AddMaterial(material);
}

bool OstrelXmlImporter::OnQuantity(const boost::shared_ptr<DexTaskQuantity>& quantity)
{
    return m_document->GetManagement().AddQuantity(quantity);
}

bool OstrelXmlImporter::OnTask(const boost::shared_ptr<DexTask>& task)
{
    return m_document->GetManagement().AddTask(task);
}

bool OstrelXmlImporter::OnDependency(const boost::shared_ptr<DexTaskDependency>& dependency)
{
    return m_document->GetManagement().AddDependency(dependency);
}

bool OstrelXmlImporter::OnLocationIntersection(const boost::shared_ptr<DexLocationIntersection>& intersection)
{
    return m_document->GetManagement().AddLocationIntersection(intersection);
}

void OstrelXmlImporter::OnQuickCodesGroup(const boost::shared_ptr<DexQuickCodesGroup>& group)
{
    m_document->GetCodeLibrary().AddQuickCodesGroup(group);
}

void OstrelXmlImporter::OnZelvioCalibration(const boost::shared_ptr<DexZelvioCalibration>& calibration)
{
    m_document->AddZelvioCalibration(calibration);
}

void OstrelXmlImporter::OnTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info)
{
    m_document->AddTransmitterInfo(info);
}

void OstrelXmlImporter::OnTransmitterData(const boost::shared_ptr<DexTransmitterData>& data)
{
    m_document->AddTransmitterData(data);
}

void OstrelXmlImporter::OnStakeReportConfig(const boost::shared_ptr<DexStakeReportConfig>& config)
{
    m_document->GetStakeReportConfigs().Add(config);
}

void OstrelXmlImporter::OnStakeReport(const boost::shared_ptr<DexStakeReport>& report)
{
    m_document->GetActiveDataset()->AddStakeReport(report);
}

void OstrelXmlImporter::OnDeleteAction(const OstrelXmlElemReader::DeleteAction&) { }

void OstrelXmlImporter::OnProgress(int dataType, std::uint64_t value, std::uint64_t maximum)
{
    ReportProgress(dataType, std::int64_t(value), std::int64_t(maximum));
}

void OstrelXmlImporter::OnObjectLinked(void* object, std::int32_t type, const CJovStringW& number)
{
    if (IDexIdInterface* idPart = object ? OstrelIdPartOf(object, type) : nullptr) {
        idPart->SetId(number);
    }
}

void OstrelXmlImporter::OnEllipsoid(const boost::shared_ptr<cs_utils::DexEllipsoidDefinition>&) { }

void OstrelXmlImporter::OnDatum(const boost::shared_ptr<cs_utils::DexDatum>&) { }

void OstrelXmlImporter::OnGrid(const boost::shared_ptr<cs_utils::DexGrid>&) { }

bool OstrelXmlImporter::OnSurveyXSectionSet(std::unique_ptr<DexSurveyXSectionSet>& set, const CJovStringW& dataset)
{
    DexDataset* found = FindDatasetByName(dataset);
    if (found == nullptr) {
        return false;
    }
    if (set) {
        found->AddSurveyXSectionSet(std::move(set));
    }
    return true;
}

bool OstrelXmlImporter::OnPlane(const boost::shared_ptr<DexPlane>& plane)
{
    if (plane) {
        m_document->GetActiveDataset()->AddPlane(plane);
    }
    return true;
}

bool OstrelXmlImporter::OnBimProject(const boost::shared_ptr<DexBimProject>& project)
{
    m_document->GetBimProjects().AddProject(project);
    return true;
}

bool OstrelXmlImporter::FindOrAddPrismInfo(const DexPrismInfo& prism, DexPrismInfo*& found)
{
    found = m_document->FindOrAddPrismInfo(prism);
    return true;
}

bool OstrelXmlImporter::OnPrismInfo(std::unique_ptr<DexPrismInfo>& prism)
{
    if (prism) {
        m_document->AddPrismInfo(std::move(prism));
    }
    return true;
}

bool OstrelXmlImporter::OnPointCloud(const boost::shared_ptr<DexPointCloudSet>& set)
{
    m_document->GetPointClouds().AddPointCloudSet(set);
    return true;
}

} // namespace jov::ie
