#pragma once

// Copies records of one exchange document into another so that every
// reference of a copy points into the target document: at a copy made by
// this cloner or at an equal record the target holds already. Each record's
// CopyFrom takes an optional cloner and asks it for the copies of the
// records it refers to; the cloner makes an empty record and fills it by
// that same CopyFrom, so the two recurse into each other.
//
// Every source record is copied at most once per cloner; a record asked for
// again gets the first answer, also when that was null. A record asked for
// while its own copy is still being filled gets null (a cycle of
// references), never a second copy.
//
// Copies that no store of the target takes (refused by their store, or
// made while no target dataset is current) are kept by the target
// document's orphan list, so they live as long as the target. The target
// must outlive every copy, including those a caller moves elsewhere.
//
// The lookups are known by a second set of names too, given beside each.

#include "jovtext/JovString.h"

#include <cstddef>
#include <map>
#include <set>

namespace jov::ie {

class DexAlignment;
class DexBlockDefinition;
class DexCodeDescription;
class DexCustomLineStyle;
class DexCustomPointSymbol;
class DexData;
class DexDataset;
class DexDLRun;
class DexGpsAntennaSettings;
class DexLayer;
class DexManagement;
class DexObject;
class DexPrismInfo;
class DexRawDataEquipment;
class DexRegion;
class DexRoadTemplate;
class DexStaEquationSet;
class DexSurface;
class DexTask;
class DexTaskLocation;
class DexTaskMaterial;
class DexTaskQuantity;
class DexTexture;
class DexTSRawData;
class IDexAlignmentPart;
class IDexObsSessionInterface;
class IDexRawDataInterface;

class DexDataCloner {
public:
    // Neither document is owned; the target must outlive every copy.
    DexDataCloner(DexData& source, DexData& target) : m_source(source), m_target(target) {}
    DexDataCloner(const DexDataCloner&) = delete;
    DexDataCloner& operator=(const DexDataCloner&) = delete;
    virtual ~DexDataCloner();

    DexData& GetSource() const { return m_source; }
    DexData& GetTarget() const { return m_target; }
    DexDataset* GetSourceDataset() const { return m_sourceDataset; }

    // MapLayer: always a new layer; the copy of the source's default layer
    // becomes the target's default.
    DexLayer* CloneLayer(DexLayer* layer);
    // MapCodeDescription: the target library's entry of that code, else a copy.
    DexCodeDescription* CloneCodeDescription(DexCodeDescription* description);
    // MapBlockDefinition: by name (case-sensitive); a definition its document
    // does not register is copied but added to no dictionary.
    DexBlockDefinition* CloneBlockDefinition(DexBlockDefinition* definition);
    // MapLineStyle, MapPointSymbol, MapTexture: by name; two textures of one
    // image share one copy of it.
    DexCustomLineStyle* CloneLineStyle(DexCustomLineStyle* style);
    DexCustomPointSymbol* ClonePointSymbol(DexCustomPointSymbol* symbol);
    DexTexture* CloneTexture(DexTexture* texture);
    // MapObject: a copy added to the current target dataset, if any.
    DexObject* CloneObject(DexObject* object);
    // MapObjectInDataset: the target dataset follows the source dataset.
    DexObject* CloneObjectInDataset(DexObject* object, DexDataset* sourceDataset);
    // MapObjectIntoList: a copy appended to the target block only; null,
    // recording nothing, without a block.
    DexObject* CloneBlockObject(DexObject* object, DexBlockDefinition* targetBlock);
    // MapAlignment, MapRegion, MapSurface: copies added to the target dataset
    // matching the source dataset; null while there is none.
    DexAlignment* CloneAlignment(DexAlignment* alignment, DexDataset* sourceDataset);
    DexRegion* CloneRegion(DexRegion* region, DexDataset* sourceDataset);
    DexSurface* CloneSurface(DexSurface* surface, DexDataset* sourceDataset);
    // MapRawNote and every other raw-data record: a copy of the record's own
    // class appended to the target dataset's raw data.
    IDexRawDataInterface* CloneRawDataRecord(IDexRawDataInterface* record, DexDataset* sourceDataset);
    // MapAlignmentPart: by kind and name, else a copy; null for a kind without class.
    IDexAlignmentPart* CloneAlignmentPart(IDexAlignmentPart* part);
    // MapRoadTemplate: the target template whose id is the source's name.
    DexRoadTemplate* CloneRoadTemplate(DexRoadTemplate* roadTemplate);
    // MapStaEquationSet: by name.
    DexStaEquationSet* CloneStaEquationSet(DexStaEquationSet* set);
    // MapTsRawData: always a copy, which the caller owns.
    DexTSRawData* CloneTSRawData(DexTSRawData* data);
    // MapGnssObsSession and total-station sessions: by kind and session text.
    IDexObsSessionInterface* CloneObsSession(IDexObsSessionInterface* session);
    // MapRawDataEquipment: under the key the source keeps it by; null for
    // equipment the source document does not keep.
    DexRawDataEquipment* CloneRawDataEquipment(DexRawDataEquipment* equipment);
    // MapGpsAntennaSettings: by model and serial number.
    DexGpsAntennaSettings* CloneGpsAntennaSettings(DexGpsAntennaSettings* settings);
    // MapDlRun: by name.
    DexDLRun* CloneDlRun(DexDLRun* run);
    // MapPrismInfo: an equal record of the target, else a copy.
    DexPrismInfo* ClonePrismInfo(DexPrismInfo* prism);
    // MapTask, MapTaskLocation, MapTaskMaterial, MapTaskQuantity: by uuid.
    DexTask* CloneTask(DexTask* task);
    DexTaskLocation* CloneLocation(DexTaskLocation* location);
    DexTaskMaterial* CloneMaterial(DexTaskMaterial* material);
    DexTaskQuantity* CloneQuantity(DexTaskQuantity* quantity);

    // GetTargetDataset: the target dataset of the source dataset's name, made
    // (with a copy of its coordinate system and observation info) when the
    // target has none.
    DexDataset* MatchDataset(const DexDataset& sourceDataset);

    // The first source dataset holding a record of that name; null when none.
    DexDataset* FindSourceDatasetOfAlignment(const jov_text::CJovStringW& name) const;
    DexDataset* FindSourceDatasetOfObject(const jov_text::CJovStringW& name, int objectType) const;
    DexDataset* FindSourceDatasetOfRegion(const jov_text::CJovStringW& name) const;

private:
    DexData& m_source;
    DexData& m_target;
    // The common frame of every lookup around its kind's own step.
    template <class T, class Step>
    T* Lookup(T* source, Step&& step);
    void SwitchDataset(DexDataset* sourceDataset);
    DexObject* CopyObjectIntoDataset(DexObject& object);

    DexDataset* m_sourceDataset = nullptr;
    DexDataset* m_targetDataset = nullptr;
    std::map<const void*, void*> m_copies;
    // Records whose copies are being filled right now.
    std::set<const void*> m_filling;
    // The task list whose parents were all linked by the last task copy,
    // and its length then.
    const DexManagement* m_linkedManagement = nullptr;
    std::size_t m_linkedTaskCount = 0;
};

} // namespace jov::ie
