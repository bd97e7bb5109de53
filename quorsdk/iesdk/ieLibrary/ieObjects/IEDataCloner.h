#pragma once

// Copies records of one exchange document into another so that every
// reference of a copy points into the target document. Each record's
// CopyFrom takes an optional cloner and asks it for the copies of the
// records it refers to.
//
// For now only the operations exist: each answers null (no copy), so a copy
// made with a cloner drops the references it would re-point.

#include "jovtext/JovString.h"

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

    DexLayer* CloneLayer(DexLayer* layer);
    DexCodeDescription* CloneCodeDescription(DexCodeDescription* description);
    DexBlockDefinition* CloneBlockDefinition(DexBlockDefinition* definition);
    DexCustomLineStyle* CloneLineStyle(DexCustomLineStyle* style);
    DexCustomPointSymbol* ClonePointSymbol(DexCustomPointSymbol* symbol);
    DexTexture* CloneTexture(DexTexture* texture);
    DexObject* CloneObject(DexObject* object);
    DexObject* CloneObjectInDataset(DexObject* object, DexDataset* sourceDataset);
    DexObject* CloneBlockObject(DexObject* object, DexBlockDefinition* targetBlock);
    DexAlignment* CloneAlignment(DexAlignment* alignment, DexDataset* sourceDataset);
    DexRegion* CloneRegion(DexRegion* region, DexDataset* sourceDataset);
    DexSurface* CloneSurface(DexSurface* surface, DexDataset* sourceDataset);
    IDexRawDataInterface* CloneRawDataRecord(IDexRawDataInterface* record, DexDataset* sourceDataset);
    IDexAlignmentPart* CloneAlignmentPart(IDexAlignmentPart* part);
    DexRoadTemplate* CloneRoadTemplate(DexRoadTemplate* roadTemplate);
    DexStaEquationSet* CloneStaEquationSet(DexStaEquationSet* set);
    DexTSRawData* CloneTSRawData(DexTSRawData* data);
    IDexObsSessionInterface* CloneObsSession(IDexObsSessionInterface* session);
    DexRawDataEquipment* CloneRawDataEquipment(DexRawDataEquipment* equipment);
    DexGpsAntennaSettings* CloneGpsAntennaSettings(DexGpsAntennaSettings* settings);
    DexDLRun* CloneDlRun(DexDLRun* run);
    DexPrismInfo* ClonePrismInfo(DexPrismInfo* prism);
    DexTask* CloneTask(DexTask* task);
    DexTaskLocation* CloneLocation(DexTaskLocation* location);
    DexTaskMaterial* CloneMaterial(DexTaskMaterial* material);
    DexTaskQuantity* CloneQuantity(DexTaskQuantity* quantity);

    // The first source dataset holding a record of that name; null when none.
    DexDataset* FindSourceDatasetOfAlignment(const jov_text::CJovStringW& name) const;
    DexDataset* FindSourceDatasetOfObject(const jov_text::CJovStringW& name, int objectType) const;
    DexDataset* FindSourceDatasetOfRegion(const jov_text::CJovStringW& name) const;

private:
    DexData& m_source;
    DexData& m_target;
    DexDataset* m_sourceDataset = nullptr;
    DexDataset* m_targetDataset = nullptr;
};

} // namespace jov::ie
