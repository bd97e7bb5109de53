#pragma once

// The exporter of exchange documents: writes one DexData as an exchange XML
// file in a fixed sequence of steps, each one part of the document written
// through the element writer. Ids come from one generator per export, so a
// reference always carries the text of the id it names.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieUtils/IEExporter.h"

#include "fs/ZipArchive.h"
#include "jovtext/JovString.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jov::ie {

class DexControllerRawDataEquipment;
class DexDLRun;
class DexDataset;
class DexGpsAntennaSettings;
class DexObservationInfo;
class DexRawDataEquipment;
class IDexObsSessionInterface;
namespace cs_utils {
class DexCoordinateSystemInfo;
}

class OstrelXmlExporter : public DexExporterImpl, public OstrelXmlElemWriter::IWriterListener {
public:
    OstrelXmlExporter(DexData* document, const jov_text::CJovStringW& outputPath, const DexFormat* format);
    ~OstrelXmlExporter() override;

    int GetStepCount() const override { return 31; }
    bool DoStep() override;

    void OnObjectWritten(XmlTag& tag, const void* object) override;

    // The id of the measurement session these parts form; any may be null.
    jov_text::CJovStringW GetMeasurementSessionId(const DexRawDataEquipment* device,
                                                  const DexRawDataEquipment* controller, const DexDLRun* run,
                                                  const DexGpsAntennaSettings* antenna,
                                                  const cs_utils::DexCoordinateSystemInfo* coordinateSystem,
                                                  const DexObservationInfo* observationInfo,
                                                  const IDexObsSessionInterface* session);
    bool HasAlignments() const;

protected:
    // One step of the plain form; false ends the run.
    bool RunStep(int step);
    // Ends a failed run: result -10000 and the partial output removed.
    void FailRun();
    // Closes the output; false when the end could not be written.
    bool CloseOutput();

    CZipArchive& GetZipArchive() { return m_zip; }
    OstrelXmlElemWriter& GetWriter() { return *m_writer; }
    // The file the document records as written: the output path here.
    virtual jov_text::CJovStringW RecordedOutputPath() const { return m_outputPath; }
    // Removes what a failed run left on disk.
    virtual void RemovePartialOutput();

private:
    // Collection sections.
    bool WriteLayers();
    bool WriteCodeDescriptions();
    bool WriteBlockDefinitions();
    bool WritePlanEntities();
    bool WriteRoads();
    void WriteStaEquationSets();
    void WriteAlignmentParts(int kind);
    void WriteRoadTemplates();
    void WriteAlignments();
    bool WriteSurfaces();
    bool WriteScanningSessions();
    bool WriteOrientationJobs();
    bool WriteFieldReports();
    bool WriteRegions();
    bool WriteObjectLists();
    bool WriteCustomStyles();
    bool WriteCustomPoints();
    bool WriteCustomLines();
    bool WriteTextures();
    bool WriteManagement();
    bool WriteBackgroundImages();
    bool WriteInsertedImages();
    bool WriteImages(bool inserted);
    bool WriteFavorites();
    bool WriteEquipmentCalibrations();
    bool WriteStakeReportConfigs();
    bool WriteStakeReports();
    bool WritePlanes();
    bool WriteSurveyXSections();
    bool WriteBimProjects();
    bool WritePrismInfos();

    // Measurement sessions.
    bool WriteMeasurementSessions();
    bool WriteObservationInfos();
    bool WriteDevices(const std::vector<const DexRawDataEquipment*>& devices);
    bool WriteControllers(const std::vector<const DexRawDataEquipment*>& controllers);
    bool WriteDlRuns(const std::vector<const DexDLRun*>& runs);
    bool WriteAntennaSettings(const std::vector<const DexGpsAntennaSettings*>& antennas);
    bool WriteCoordSystems();
    bool WriteObservationSession();
    void AddDatasetSessions();
    // Which dataset holds each raw record, by the record's address.
    void IndexRawData();

    // Writes one section over every dataset: `count` gives a dataset's
    // number of items, `write` writes item `index` of a dataset. Nothing is
    // written when no dataset has an item.
    template <class Count, class Write>
    bool WriteDatasetSection(const char16_t* section, Count count, Write write);
    // The start tag of an item with "id" alone.
    void WriteItemStart(const char16_t* name, int code, const void* object);
    // With one more attribute, left out when its value is empty.
    void WriteItemStart(const char16_t* name, int code, const void* object, const char16_t* extraAttribute,
                        const jov_text::CJovStringW& extraValue);

    std::map<jov_text::CJovStringW, MeasurementSessionRefs> m_sessions;
    std::unordered_map<const void*, int> m_rawDataDataset;
    IdGenerator_Exporter m_ids;
    CZipArchive m_zip;
    std::unique_ptr<OstrelXmlElemWriter> m_writer;
};

} // namespace jov::ie
