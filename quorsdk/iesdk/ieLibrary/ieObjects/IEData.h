#pragma once

// The exchange document: what an importer reads from an outside format and
// what an exporter writes to one. It owns its datasets, the document-wide
// dictionaries, the project-management records, equipment, prisms,
// levelling runs and the list of files written for it.

#include "ieObjects/IESettings.h"

#include "jovtext/JovString.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace jov::ie {

class DexAlignment;
class DexAlignmentPartsDictionary;
class DexBimProjectDictionary;
class DexBlockDefinitionsDictionary;
class DexCodeDescription;
class DexCodeLibrary;
class DexCustomStylesDictionary;
class DexDataset;
class DexDLRun;
class DexDrawDictionary;
class DexGpsAntennaSettings;
class DexHoleDictionary;
class DexLocalization;
class DexManagement;
class DexObject;
class DexObservationInfo;
class DexObsSessionData;
class DexPointCloudDictionary;
class DexPrismInfo;
class DexRawDataEquipment;
class DexRegion;
class DexRoadTemplate;
class DexRoadTemplatesDictionary;
class DexStaEquationSet;
class DexStaEquationSetDictionary;
class DexStakeReportConfigDictionary;
class DexTransmitterData;
class DexTransmitterInfo;
class DexZelvioCalibration;
class IDexAlignmentPart;

class DexExternalDataFile;

// False, with the warning "External file %ls is missing", for a valid and
// enabled file whose name names no file; true otherwise.
bool CheckExternalFile(const DexExternalDataFile& file);

class DexData {
public:
    explicit DexData(const DexSettings& settings = DexSettings());
    DexData(const DexData&) = delete;
    DexData& operator=(const DexData&) = delete;
    ~DexData();

    DexSettings& GetSettings() { return m_settings; }
    const DexSettings& GetSettings() const { return m_settings; }
    DexJobInfo& GetJobInfo() { return m_jobInfo; }
    const DexJobInfo& GetJobInfo() const { return m_jobInfo; }
    void CopyJobInfo(const DexJobInfo& job) { m_jobInfo = job; }
    std::int32_t GetDistanceUnits() const { return m_settings.ResolveDistanceUnits(m_jobInfo); }
    std::int32_t GetAngleUnits() const { return m_settings.ResolveAngleUnits(m_jobInfo); }
    std::int32_t GetVolumeUnits() const { return m_settings.ResolveVolumeUnits(m_jobInfo); }

    // Datasets. The document owns a dataset from the moment it is added;
    // one already held is not added twice.
    void AddDataset(std::unique_ptr<DexDataset> dataset);
    // Also gives the dataset a fresh observation information and, when the
    // localization is not empty, makes it the localization of the
    // dataset's coordinate system.
    void AddDatasetWithInfo(std::unique_ptr<DexDataset> dataset,
                            const boost::shared_ptr<DexLocalization>& localization);
    int GetDatasetCount() const { return int(m_datasets.size()); }
    DexDataset* GetDataset(int index) const;
    // The active dataset; a document without any gets one named "STOPGAP".
    DexDataset* GetActiveDataset();
    // Ignored unless the index names a dataset.
    void SetActiveDataset(int index);
    DexDataset* FindDataset(const jov_text::CJovStringW& name) const;
    // The first dataset, in list order, that holds the thing; the thing
    // itself through the optional out-pointer.
    DexDataset* FindAlignment(const jov_text::CJovStringW& name, DexAlignment** alignment = nullptr) const;
    DexDataset* FindObject(const jov_text::CJovStringW& name, int objectType = -1, DexObject** object = nullptr) const;
    DexDataset* FindRegionDataset(const jov_text::CJovStringW& name, DexRegion** region = nullptr) const;

    // Null for a dataset without one.
    DexObservationInfo* FindObservationInfo(const DexDataset* dataset) const;
    void SetObservationInfo(const DexDataset* dataset, const boost::shared_ptr<DexObservationInfo>& info);

    // Created on first use.
    DexCodeLibrary& GetCodeLibrary();
    DexCodeLibrary* FindCodeLibrary() const { return m_codeLibrary.get(); }
    // An entry whose code is present already (or null) is handed back.
    std::unique_ptr<DexCodeDescription> AddCodeDescription(std::unique_ptr<DexCodeDescription> entry);

    // Null until a template was added or a dictionary set.
    DexRoadTemplatesDictionary* GetRoadTemplates() const { return m_roadTemplates.get(); }
    void SetRoadTemplates(std::unique_ptr<DexRoadTemplatesDictionary> dictionary);
    // A template without id takes its name as id; one whose id is present
    // is handed back.
    std::unique_ptr<DexRoadTemplate> AddRoadTemplate(std::unique_ptr<DexRoadTemplate> roadTemplate);

    DexDrawDictionary& GetLayers();
    DexDrawDictionary* FindLayers() const { return m_layers.get(); }
    DexAlignmentPartsDictionary& GetAlignmentParts();
    DexAlignmentPartsDictionary* FindAlignmentParts() const { return m_alignmentParts.get(); }
    // A part of the same kind and name present already is handed back.
    std::unique_ptr<IDexAlignmentPart> AddAlignmentPart(std::unique_ptr<IDexAlignmentPart> part);
    DexStaEquationSetDictionary& GetStaEquationSets();
    DexStaEquationSetDictionary* FindStaEquationSets() const { return m_staEquationSets.get(); }
    // True when added; a refused set stays with the caller.
    bool AddStaEquationSet(std::unique_ptr<DexStaEquationSet>& set);

    DexBlockDefinitionsDictionary& GetBlockDefinitions() const { return *m_blockDefinitions; }
    DexCustomStylesDictionary& GetCustomStyles() const { return *m_customStyles; }
    DexManagement& GetManagement() const { return *m_management; }
    DexHoleDictionary& GetHoles() const { return *m_holes; }
    DexStakeReportConfigDictionary& GetStakeReportConfigs() const { return *m_stakeReportConfigs; }
    DexBimProjectDictionary& GetBimProjects() const { return *m_bimProjects; }
    DexPointCloudDictionary& GetPointClouds() const { return *m_pointClouds; }

    // Kept only under a new key; answers the record kept under the key
    // (null for a null record under a new key). A refused record is
    // destroyed: the caller works on with the answer.
    DexRawDataEquipment* AddRawDataEquipment(std::int32_t key, std::unique_ptr<DexRawDataEquipment> equipment);
    DexRawDataEquipment* FindRawDataEquipment(std::int32_t key) const;
    using EquipmentMap = std::map<std::int32_t, std::unique_ptr<DexRawDataEquipment>>;
    EquipmentMap::const_iterator EquipmentBegin() const { return m_equipment.begin(); }
    EquipmentMap::const_iterator EquipmentEnd() const { return m_equipment.end(); }

    // Kept under the run's name. A run it replaces stays alive with the
    // document, as sights read earlier may still point at it.
    void AddDlRun(std::unique_ptr<DexDLRun> run);
    DexDLRun* FindDlRun(const jov_text::CJovStringW& name) const;
    struct CodeUnitOrder {
        bool operator()(const jov_text::CJovStringW& left, const jov_text::CJovStringW& right) const
        {
            return left.View() < right.View();
        }
    };
    using DlRunMap = std::map<jov_text::CJovStringW, std::unique_ptr<DexDLRun>, CodeUnitOrder>;
    DlRunMap::const_iterator DlRunsBegin() const { return m_dlRuns.begin(); }
    DlRunMap::const_iterator DlRunsEnd() const { return m_dlRuns.end(); }

    void AddGpsAntennaSettings(std::unique_ptr<DexGpsAntennaSettings> settings);
    DexGpsAntennaSettings* GetGpsAntennaSettings(int index) const;
    int GetGpsAntennaSettingsCount() const { return int(m_antennas.size()); }
    // By model and serial number, exact texts.
    DexGpsAntennaSettings* FindGpsAntennaSettings(const jov_text::CJovStringW& model,
                                                  const jov_text::CJovStringW& serialNumber) const;

    // The stored record equal to the prism (name and constant), or a new
    // copy of it appended.
    DexPrismInfo* FindOrAddPrismInfo(const DexPrismInfo& prism);
    DexPrismInfo* FindPrismInfo(const DexPrismInfo& prism);
    // Appends; null is ignored.
    void AddPrismInfo(std::unique_ptr<DexPrismInfo> prism);
    DexPrismInfo* GetPrismInfo(int index) const;
    int GetPrismInfoCount() const { return int(m_prisms.size()); }

    void AddZelvioCalibration(const boost::shared_ptr<DexZelvioCalibration>& calibration);
    int GetZelvioCalibrationCount() const { return int(m_calibrations.size()); }
    boost::shared_ptr<DexZelvioCalibration> GetZelvioCalibration(int index) const;
    void AddTransmitterData(const boost::shared_ptr<DexTransmitterData>& data);
    int GetTransmitterDataCount() const { return int(m_transmitterData.size()); }
    boost::shared_ptr<DexTransmitterData> GetTransmitterData(int index) const;
    void AddTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info);
    int GetTransmitterInfoCount() const { return int(m_transmitterInfo.size()); }
    boost::shared_ptr<DexTransmitterInfo> GetTransmitterInfo(int index) const;

    DexObsSessionData* GetObsSessionData() const { return m_obsSessionData.get(); }
    void SetObsSessionData(std::unique_ptr<DexObsSessionData> data);

    // A path already listed is not added again.
    void AddOutputFile(const jov_text::CJovStringW& path);
    const std::vector<jov_text::CJovStringW>& GetOutputFiles() const { return m_outputFiles; }

    // The finishing step after an import: triangulates surfaces without
    // triangles, updates road templates, completes the alignment parts,
    // drops hidden triangles and checks the external files. Gives 42, or 29
    // (a surface failed), 7 (alignment parts failed) or 39 (a file is
    // missing), whichever arises first.
    int FinishImport(bool updateRoadTemplates, bool triangulateSurfaces, bool rebuildAlignmentParts);
    // Every external file the document refers to, each missing one posted
    // as a warning; false when one is missing.
    bool CheckExternalFiles();

    // Keeps alive a record that no store of the document took (a copy its
    // store refused, or one nobody else holds) for as long as the document
    // lives, since other records may point at it. Gives the record.
    template <class T>
    T* KeepOrphan(std::unique_ptr<T> record)
    {
        T* kept = record.get();
        if (kept)
            m_orphans.emplace_back(std::move(record));
        return kept;
    }
    template <class T>
    T* KeepOrphan(const boost::shared_ptr<T>& record)
    {
        if (record)
            m_sharedOrphans.emplace_back(record);
        return record.get();
    }
    int GetOrphanCount() const { return int(m_orphans.size() + m_sharedOrphans.size()); }

    // Export preparation, each over every dataset in order.
    void PrepareAlignmentParts();
    void FinalizeAlignmentParts();
    void SplitDatasetLines();
    void ForEachDatasetUpdate(bool keepBlocks);

private:
    DexSettings m_settings;
    DexJobInfo m_jobInfo;
    std::vector<std::unique_ptr<DexDataset>> m_datasets;
    int m_activeDataset = 0;
    std::unique_ptr<DexCodeLibrary> m_codeLibrary;
    std::unique_ptr<DexRoadTemplatesDictionary> m_roadTemplates;
    std::unique_ptr<DexDrawDictionary> m_layers;
    std::unique_ptr<DexAlignmentPartsDictionary> m_alignmentParts;
    std::unique_ptr<DexStaEquationSetDictionary> m_staEquationSets;
    std::vector<jov_text::CJovStringW> m_outputFiles;
    DlRunMap m_dlRuns;
    std::vector<std::unique_ptr<DexDLRun>> m_replacedDlRuns;
    std::vector<std::unique_ptr<DexGpsAntennaSettings>> m_antennas;
    std::vector<std::unique_ptr<DexPrismInfo>> m_prisms;
    EquipmentMap m_equipment;
    std::map<const DexDataset*, boost::shared_ptr<DexObservationInfo>> m_observationInfo;
    std::unique_ptr<DexBlockDefinitionsDictionary> m_blockDefinitions;
    std::unique_ptr<DexCustomStylesDictionary> m_customStyles;
    std::unique_ptr<DexManagement> m_management;
    std::unique_ptr<DexHoleDictionary> m_holes;
    std::vector<boost::shared_ptr<DexZelvioCalibration>> m_calibrations;
    std::vector<boost::shared_ptr<DexTransmitterData>> m_transmitterData;
    std::vector<boost::shared_ptr<DexTransmitterInfo>> m_transmitterInfo;
    std::unique_ptr<DexStakeReportConfigDictionary> m_stakeReportConfigs;
    std::unique_ptr<DexObsSessionData> m_obsSessionData;
    std::unique_ptr<DexBimProjectDictionary> m_bimProjects;
    std::unique_ptr<DexPointCloudDictionary> m_pointClouds;
    DexPrismInfo* m_lastPrism = nullptr;
    // Records no store took; freed right after the datasets.
    std::vector<std::shared_ptr<void>> m_orphans;
    std::vector<boost::shared_ptr<void>> m_sharedOrphans;
};

} // namespace jov::ie
