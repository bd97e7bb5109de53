/*
 * Holds the whole content of a document: datasets, the dictionaries their records refer to,
 * equipment, levelling runs, antennas, prisms and laser-height records. Much of it is owned
 * through unique pointers, and callers get raw pointers that stay good while the document holds
 * the record. Several dictionaries are made on first use, and several add methods hand a refused
 * record back to the caller. Before an export, the preparation methods update the alignment parts
 * first and then the datasets' start stations.
 */
#include "ieObjects/IEData.h"

#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEHoleDictionary.h"
#include "ieObjects/IEIndexedValues.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IELocalization.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEOwnedRecord.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IETSRawData.h"
#include "ieObjects/IEZelvioCalibration.h"

#include "jovsys/jov_logging.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace jov::ie {

namespace {

// An index outside the list is reported under the given line.
template <class T>
boost::shared_ptr<T> CheckedAt(const std::vector<boost::shared_ptr<T>>& list, int index, int line)
{
    // The report does not end the call: the index still goes on to GetElementAt, which decides the
    // result.
    if (index < 0 || std::size_t(index) >= list.size())
        jov_logging::DbgChk("IEData", line);
    return GetElementAt(list, index);
}

} // namespace

// The dictionaries listed here exist from the start. The code library, layers, alignment parts and
// station equation sets are left to their getters, and the road templates to AddRoadTemplate or
// SetRoadTemplates.
DexData::DexData(const DexSettings& settings)
    : m_settings(settings),
      m_blockDefinitions(std::make_unique<DexBlockDefinitionsDictionary>()),
      m_customStyles(std::make_unique<DexCustomStylesDictionary>()),
      m_management(std::make_unique<DexManagement>()),
      m_holes(std::make_unique<DexHoleDictionary>()),
      m_stakeReportConfigs(std::make_unique<DexStakeReportConfigDictionary>()),
      m_bimProjects(std::make_unique<DexBimProjectDictionary>()),
      m_pointClouds(std::make_unique<DexPointCloudDictionary>())
{
}

DexData::~DexData()
{
    // Datasets go first: their records point into the dictionaries, the
    // equipment and the runs below, never the other way round.
    m_datasets.clear();
    m_orphans.clear();
    m_sharedOrphans.clear();
    m_observationInfo.clear();
    m_codeLibrary.reset();
    m_roadTemplates.reset();
    m_layers.reset();
    m_alignmentParts.reset();
    m_staEquationSets.reset();
    m_dlRuns.clear();
    m_replacedDlRuns.clear();
    m_antennas.clear();
    // This points at an element of m_prisms, so it is dropped before the prisms are freed.
    m_lastPrism = nullptr;
    m_prisms.clear();
    m_equipment.clear();
    m_obsSessionData.reset();
    m_bimProjects.reset();
    m_pointClouds.reset();
    m_stakeReportConfigs.reset();
    m_calibrations.clear();
    m_transmitterData.clear();
    m_transmitterInfo.clear();
    m_holes.reset();
    m_management.reset();
    // Line styles and point symbols refer to block definitions, so the styles go before the
    // definitions.
    m_customStyles.reset();
    m_blockDefinitions.reset();
}

// ---- datasets

void DexData::AddDataset(std::unique_ptr<DexDataset> dataset)
{
    AddDatasetWithInfo(std::move(dataset), {});
}

// Takes ownership of the dataset and gives it an empty observation record. A null dataset is
// ignored, and a null localization leaves the dataset's coordinate system as it is.
void DexData::AddDatasetWithInfo(std::unique_ptr<DexDataset> dataset,
                                 const boost::shared_ptr<DexLocalization>& localization)
{
    if (!dataset)
        return;
    // The raw pointer is taken before the move, because the unique pointer is null afterwards and
    // the map and the localization still need the dataset.
    DexDataset* added = dataset.get();
    if (std::any_of(m_datasets.begin(), m_datasets.end(), [&](const auto& held) { return held.get() == added; })) {
        // Owned already: taking it again would free it twice.
        dataset.release();
        return;
    }
    m_datasets.push_back(std::move(dataset));
    m_observationInfo[added] = boost::make_shared<DexObservationInfo>();
    if (localization)
        added->GetCoordinateSystem().SetLocalization(localization);
}

DexDataset* DexData::GetDataset(int index) const
{
    return GetOwnedAt(m_datasets, index);
}

// Repairs the index as it goes and makes a dataset when there is none, so it can change the
// document. With 2 datasets and an index of 3, the index becomes 0 and the first dataset is
// returned; with no datasets, one is added and returned.
DexDataset* DexData::GetActiveDataset()
{
    if (m_activeDataset < 0 || m_activeDataset >= GetDatasetCount()) {
        m_activeDataset = 0;
        if (m_datasets.empty())
            AddDatasetWithInfo(std::make_unique<DexDataset>(jov_text::CJovStringW(u"STOPGAP")), {});
    }
    return GetDataset(m_activeDataset);
}

// An index out of range is ignored and the earlier choice stays.
void DexData::SetActiveDataset(int index)
{
    if (index >= 0 && index < GetDatasetCount())
        m_activeDataset = index;
}

// Names are compared exactly. When two datasets share a name, the one added first is returned.
DexDataset* DexData::FindDataset(const jov_text::CJovStringW& name) const
{
    for (const auto& dataset : m_datasets)
        if (dataset->GetName().View() == name.View())
            return dataset.get();
    return nullptr;
}

// Returns the dataset that holds the alignment and passes the alignment itself through the second
// argument, which may be null. On a miss that argument is not written, so a caller must set it
// beforehand or test the returned dataset first.
DexDataset* DexData::FindAlignment(const jov_text::CJovStringW& name, DexAlignment** alignment) const
{
    for (const auto& dataset : m_datasets)
        if (DexAlignment* found = dataset->FindAlignmentByName(name)) {
            if (alignment)
                *alignment = found;
            return dataset.get();
        }
    return nullptr;
}

// Searches the datasets in order and stops at the first hit; as with FindAlignment, the out
// argument is written only then.
DexDataset* DexData::FindObject(const jov_text::CJovStringW& name, int objectType, DexObject** object) const
{
    for (const auto& dataset : m_datasets)
        if (DexObject* found = dataset->FindObject(name, objectType)) {
            if (object)
                *object = found;
            return dataset.get();
        }
    return nullptr;
}

DexDataset* DexData::FindRegionDataset(const jov_text::CJovStringW& name, DexRegion** region) const
{
    for (const auto& dataset : m_datasets)
        if (DexRegion* found = dataset->FindRegionByName(name)) {
            if (region)
                *region = found;
            return dataset.get();
        }
    return nullptr;
}

DexObservationInfo* DexData::FindObservationInfo(const DexDataset* dataset) const
{
    // A lookup with find adds nothing to the map, whereas operator[] would insert an empty entry
    // for an unknown dataset.
    auto found = m_observationInfo.find(dataset);
    return found == m_observationInfo.end() ? nullptr : found->second.get();
}

// Replaces the record made when the dataset was added. The key is not checked against the held
// datasets, and a null record makes FindObservationInfo return null, just as for an unknown
// dataset.
void DexData::SetObservationInfo(const DexDataset* dataset, const boost::shared_ptr<DexObservationInfo>& info)
{
    m_observationInfo[dataset] = info;
}

// ---- dictionaries

DexCodeLibrary& DexData::GetCodeLibrary()
{
    if (!m_codeLibrary)
        m_codeLibrary = std::make_unique<DexCodeLibrary>();
    return *m_codeLibrary;
}

// A name already in the library sends the entry back to the caller, who owns it again. Otherwise
// the result is whatever InsertEntry returns, so a caller should look at it rather than assume
// null.
std::unique_ptr<DexCodeDescription> DexData::AddCodeDescription(std::unique_ptr<DexCodeDescription> entry)
{
    if (!entry)
        return entry;
    DexCodeLibrary& library = GetCodeLibrary();
    if (library.FindEntry(entry->GetName()))
        return entry;
    return library.InsertEntry(std::move(entry));
}

void DexData::SetRoadTemplates(std::unique_ptr<DexRoadTemplatesDictionary> dictionary)
{
    ReplaceOwned(m_roadTemplates, std::move(dictionary));
}

// Returns null when the template was taken, or the template itself when its id is already listed.
std::unique_ptr<DexRoadTemplate> DexData::AddRoadTemplate(std::unique_ptr<DexRoadTemplate> roadTemplate)
{
    if (!roadTemplate)
        return roadTemplate;
    if (!m_roadTemplates)
        m_roadTemplates = std::make_unique<DexRoadTemplatesDictionary>(false);
    // The id must be filled in before the lookup, which goes by id. A template named "T1" without
    // an id gets the id "T1"; a second such template also gets it, is found to be listed and comes
    // back with that id set.
    if (roadTemplate->GetId().IsEmpty())
        roadTemplate->SetId(roadTemplate->GetName());
    if (m_roadTemplates->FindEntry(roadTemplate->GetId()))
        return roadTemplate;
    m_roadTemplates->AddTemplate(std::move(roadTemplate));
    return nullptr;
}

DexDrawDictionary& DexData::GetLayers()
{
    if (!m_layers)
        m_layers = std::make_unique<DexDrawDictionary>();
    return *m_layers;
}

DexAlignmentPartsDictionary& DexData::GetAlignmentParts()
{
    if (!m_alignmentParts)
        m_alignmentParts = std::make_unique<DexAlignmentPartsDictionary>();
    return *m_alignmentParts;
}

// Null means the part was taken. The lookup uses kind and name together, and a part already found
// under both goes back to the caller.
std::unique_ptr<IDexAlignmentPart> DexData::AddAlignmentPart(std::unique_ptr<IDexAlignmentPart> part)
{
    if (!part)
        return part;
    DexAlignmentPartsDictionary& parts = GetAlignmentParts();
    if (parts.FindPart(part->GetPartKind(), part->GetName()))
        return part;
    parts.AddPart(std::move(part));
    return nullptr;
}

DexStaEquationSetDictionary& DexData::GetStaEquationSets()
{
    if (!m_staEquationSets)
        m_staEquationSets = std::make_unique<DexStaEquationSetDictionary>();
    return *m_staEquationSets;
}

// The set comes by reference so that, when its name is already in use, it stays in the caller's
// pointer and is not destroyed.
bool DexData::AddStaEquationSet(std::unique_ptr<DexStaEquationSet>& set)
{
    if (!set)
        return false;
    DexStaEquationSetDictionary& sets = GetStaEquationSets();
    if (sets.FindByName(set->GetName()))
        return false;
    return sets.Add(std::move(set));
}

// ---- equipment, runs, antennas, prisms

DexRawDataEquipment* DexData::AddRawDataEquipment(std::int32_t key, std::unique_ptr<DexRawDataEquipment> equipment)
{
    // The first equipment under a key wins. For a key already present the new object is destroyed
    // on return and the held one is given back, so callers must go on with the returned pointer
    // and not with one they kept.
    auto [where, added] = m_equipment.try_emplace(key, nullptr);
    if (added)
        where->second = std::move(equipment);
    return where->second.get();
}

DexRawDataEquipment* DexData::FindRawDataEquipment(std::int32_t key) const
{
    auto found = m_equipment.find(key);
    return found == m_equipment.end() ? nullptr : found->second.get();
}

// Files the run under its name at the time of the call. A later run of the same name takes its
// place, and the change is reported.
void DexData::AddDlRun(std::unique_ptr<DexDLRun> run)
{
    if (!run)
        return;
    auto found = m_dlRuns.find(run->GetName());
    if (found == m_dlRuns.end()) {
        // std::move is only a cast at this point, so the name can still be read through the run in
        // the same call.
        m_dlRuns.emplace(run->GetName(), std::move(run));
        return;
    }
    jov_logging::DbgChk("IEData", 831);
    // Sights point at runs without owning them, so the replaced run is kept alive until the
    // document goes. FindDlRun gives the new run from now on, while older sights still refer to
    // the earlier one.
    m_replacedDlRuns.push_back(std::move(found->second));
    found->second = std::move(run);
}

DexDLRun* DexData::FindDlRun(const jov_text::CJovStringW& name) const
{
    auto found = m_dlRuns.find(name);
    return found == m_dlRuns.end() ? nullptr : found->second.get();
}

void DexData::AddGpsAntennaSettings(std::unique_ptr<DexGpsAntennaSettings> settings)
{
    if (settings)
        m_antennas.push_back(std::move(settings));
}

DexGpsAntennaSettings* DexData::GetGpsAntennaSettings(int index) const
{
    return GetOwnedAt(m_antennas, index);
}

// Both model and serial number must match exactly; the first such antenna is returned.
DexGpsAntennaSettings* DexData::FindGpsAntennaSettings(const jov_text::CJovStringW& model,
                                                       const jov_text::CJovStringW& serialNumber) const
{
    for (const auto& antenna : m_antennas)
        if (antenna->GetModel().View() == model.View() && antenna->GetSerialNumber().View() == serialNumber.View())
            return antenna.get();
    return nullptr;
}

DexPrismInfo* DexData::FindPrismInfo(const DexPrismInfo& prism)
{
    // The last prism found is tried first, which spares the scan when the same prism is asked for
    // many times in a row. This is why the method is not const.
    if (m_lastPrism && *m_lastPrism == prism)
        return m_lastPrism;
    for (const auto& held : m_prisms)
        if (*held == prism)
            return m_lastPrism = held.get();
    return nullptr;
}

DexPrismInfo* DexData::FindOrAddPrismInfo(const DexPrismInfo& prism)
{
    if (DexPrismInfo* found = FindPrismInfo(prism))
        return found;
    // The caller's prism is cloned, so it may be a temporary. The list holds pointers, so growing
    // it does not move the prisms, and m_lastPrism and the pointers handed out stay good.
    m_prisms.push_back(prism.Clone());
    return m_prisms.back().get();
}

// Equal prisms are not filtered out here; a search returns the remembered prism or the first equal
// one in the list. Use FindOrAddPrismInfo to avoid repeats.
void DexData::AddPrismInfo(std::unique_ptr<DexPrismInfo> prism)
{
    if (prism)
        m_prisms.push_back(std::move(prism));
}

DexPrismInfo* DexData::GetPrismInfo(int index) const
{
    return GetOwnedAt(m_prisms, index);
}

// ---- laser-height records

void DexData::AddZelvioCalibration(const boost::shared_ptr<DexZelvioCalibration>& calibration)
{
    // Nothing is tested, so a null calibration also takes up an index.
    m_calibrations.push_back(calibration);
}

boost::shared_ptr<DexZelvioCalibration> DexData::GetZelvioCalibration(int index) const
{
    return CheckedAt(m_calibrations, index, 1328);
}

void DexData::AddTransmitterData(const boost::shared_ptr<DexTransmitterData>& data)
{
    m_transmitterData.push_back(data);
}

boost::shared_ptr<DexTransmitterData> DexData::GetTransmitterData(int index) const
{
    return CheckedAt(m_transmitterData, index, 1338);
}

void DexData::AddTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info)
{
    m_transmitterInfo.push_back(info);
}

boost::shared_ptr<DexTransmitterInfo> DexData::GetTransmitterInfo(int index) const
{
    return CheckedAt(m_transmitterInfo, index, 1360);
}

void DexData::SetObsSessionData(std::unique_ptr<DexObsSessionData> data)
{
    ReplaceOwned(m_obsSessionData, std::move(data));
}

void DexData::AddOutputFile(const jov_text::CJovStringW& path)
{
    // Paths are compared exactly as written, so two spellings of the same file are both listed.
    // The list keeps the order of first adding.
    for (const auto& held : m_outputFiles)
        if (held.View() == path.View())
            return;
    m_outputFiles.push_back(path);
}

// ---- export preparation

void DexData::PrepareAlignmentParts()
{
    // The member is tested directly because GetAlignmentParts would make an empty dictionary.
    // Without parts, the datasets' start stations are not updated either.
    if (!m_alignmentParts)
        return;
    m_alignmentParts->ExpandIntersectionPoints();
    m_alignmentParts->CompletePIs();
    m_alignmentParts->ComputeLengths();
    // Start stations come last, after the parts have been completed and their lengths computed.
    for (const auto& dataset : m_datasets)
        dataset->UpdateAlignmentStartStations();
}

void DexData::FinalizeAlignmentParts()
{
    // Does nothing when the document never had alignment parts, and does not create the
    // dictionary.
    if (m_alignmentParts)
        m_alignmentParts->MakeCurveLengthsPositive();
}

void DexData::SplitDatasetLines()
{
    for (const auto& dataset : m_datasets)
        dataset->SplitLines();
}

void DexData::ForEachDatasetUpdate(bool keepBlocks)
{
    for (const auto& dataset : m_datasets)
        dataset->PrepareObjectView(keepBlocks);
}

} // namespace jov::ie
