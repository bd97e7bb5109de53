#pragma once

// One named collection of survey and design data inside an exchange
// document: coordinate system, plan objects, alignments, surfaces, raw data
// and the records around them. Before an export it prepares the view of
// objects an exporter writes, with block inserts expanded into ordinary
// objects where the format cannot keep them.

#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEInterfaces.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <set>
#include <vector>

namespace jov::ie {

class DexAlignment;
class DexBackgroundImage;
class DexBlockDefinition;
class DexBlockInsert;
class DexDataCloner;
class DexFieldReport;
class DexObject;
class DexObjectList;
class DexOrientationJob;
class DexPlane;
class DexPolyLine;
class DexRawData;
class DexRegion;
class DexScanningSession;
class DexStakeReport;
class DexSurface;
class DexSurveyXSectionSet;

class DexDataset : public IDexNameInterface {
public:
    explicit DexDataset(const jov_text::CJovStringW& name = jov_text::CJovStringW());
    DexDataset(const DexDataset&) = delete;
    DexDataset& operator=(const DexDataset&) = delete;
    ~DexDataset() override;

    cs_utils::DexCoordinateSystemInfo& GetCoordinateSystem() { return m_coordinateSystem; }
    const cs_utils::DexCoordinateSystemInfo& GetCoordinateSystem() const { return m_coordinateSystem; }
    void SetCoordinateSystem(const cs_utils::DexCoordinateSystemInfo& system);
    // The other's name and a copy of its coordinate system.
    void CopyFrom(const DexDataset& other, DexDataCloner* cloner);

    // False, the object staying the caller's, while the dataset accepts no
    // objects, for null and for a breakline that belongs to a surface.
    // Lines are cut wherever they come back to their start.
    bool AddObject(std::unique_ptr<DexObject>& object);
    bool AddObject(std::unique_ptr<DexObject>&& object) { return AddObject(object); }
    // Deletes the object at that index of the object list; false while
    // objects are not accepted or for an index outside the list. The
    // derived view is dropped with it, and so are the object lists'
    // references to it.
    bool RemoveObject(int index);
    // What the exporter reads: the object list, or the derived list after
    // an expansion of block inserts.
    int GetObjectCount() const;
    DexObject* GetObject(int index) const;
    // The object list itself, whatever the view.
    int GetOwnObjectCount() const { return int(m_objects.size()); }
    DexObject* GetOwnObject(int index) const;
    bool AcceptsObjects() const { return m_acceptsObjects; }
    // First object of the view with exactly that name and, unless -1, type.
    DexObject* FindObject(const jov_text::CJovStringW& name, int objectType = -1) const;

    void AddAlignment(std::unique_ptr<DexAlignment> alignment);
    int GetAlignmentCount() const { return int(m_alignments.size()); }
    DexAlignment* GetAlignment(int index) const;
    DexAlignment* FindAlignmentByName(const jov_text::CJovStringW& name) const;
    // Alignments in that state; 2 counts them all.
    int CountAlignments(int state) const;
    // An alignment starting at 0 or at no station starts where its
    // horizontal alignment does.
    void UpdateAlignmentStartStations();

    void AddSurface(std::unique_ptr<DexSurface> surface);
    int GetSurfaceCount() const { return int(m_surfaces.size()); }
    DexSurface* GetSurface(int index) const;

    DexRawData* GetRawData() const { return m_rawData.get(); }
    void SetRawData(std::unique_ptr<DexRawData> rawData);

    // Refused (null, or a list of the same name) the list stays the caller's.
    bool AddObjectList(std::unique_ptr<DexObjectList>& list);
    int GetObjectListCount() const { return int(m_objectLists.size()); }
    DexObjectList* GetObjectList(int index) const;

    void AddSurveyXSectionSet(std::unique_ptr<DexSurveyXSectionSet> set);
    int GetSurveyXSectionSetCount() const { return int(m_xSectionSets.size()); }
    DexSurveyXSectionSet* GetSurveyXSectionSet(int index) const;
    void AddScanningSession(std::unique_ptr<DexScanningSession> session);
    int GetScanningSessionCount() const { return int(m_scanningSessions.size()); }
    DexScanningSession* GetScanningSession(int index) const;
    void AddOrientationJob(std::unique_ptr<DexOrientationJob> job);
    int GetOrientationJobCount() const { return int(m_orientationJobs.size()); }
    DexOrientationJob* GetOrientationJob(int index) const;
    void AddStakeReport(const boost::shared_ptr<DexStakeReport>& report);
    int GetStakeReportCount() const { return int(m_stakeReports.size()); }
    boost::shared_ptr<DexStakeReport> GetStakeReport(int index) const;
    void AddFieldReport(std::unique_ptr<DexFieldReport> report);
    int GetFieldReportCount() const { return int(m_fieldReports.size()); }
    DexFieldReport* GetFieldReport(int index) const;
    void AddRegion(std::unique_ptr<DexRegion> region);
    int GetRegionCount() const { return int(m_regions.size()); }
    DexRegion* GetRegion(int index) const;
    DexRegion* FindRegionByName(const jov_text::CJovStringW& name) const;
    // True when taken: a valid image, a plane that is there.
    bool AddImage(const boost::shared_ptr<DexBackgroundImage>& image);
    int GetImageCount() const { return int(m_images.size()); }
    boost::shared_ptr<DexBackgroundImage> GetImage(int index) const;
    bool AddPlane(const boost::shared_ptr<DexPlane>& plane);
    int GetPlaneCount() const { return int(m_planes.size()); }
    boost::shared_ptr<DexPlane> GetPlane(int index) const;

    // Export preparation. SplitLines replaces each polyline and breakline
    // that has gaps by its continuous pieces (areas stay whole).
    void SplitLines();
    // With keepBlocks the view is the object list and the dataset accepts
    // no more objects; without it block inserts are expanded into a
    // derived list, which later preparations reuse.
    void PrepareObjectView(bool keepBlocks);
    // Appends the insert's objects, placed by it, to the derived list;
    // answers how many.
    int ExpandBlockInsert(const DexBlockInsert& insert);
    // The copy's drawing takes the insert's wherever it is "by block".
    void CopyDrawProperties(DexObject& copy, const DexObject& insert) const;
    // Frees the generated objects and empties the derived list.
    void ClearDerivedObjects();

private:
    enum class View { Objects, Derived };

    // Appends to the list, lines cut where they return to their start.
    void InsertObject(std::unique_ptr<DexObject> object, std::vector<std::unique_ptr<DexObject>>& list);
    int ExpandBlockInsert(const DexBlockInsert& insert, std::set<const DexBlockDefinition*>& open, int depth);
    // Forgets every reference the object lists keep to the object.
    void DropFromObjectLists(const DexObject* object);
    void ResetView();
    // The continuous pieces of a line with gaps, in walk order.
    static std::vector<std::unique_ptr<DexPolyLine>> PiecesOf(const DexPolyLine& line);

    cs_utils::DexCoordinateSystemInfo m_coordinateSystem;
    std::vector<std::unique_ptr<DexObject>> m_objects;
    // The derived view points at generated objects (owned by
    // m_generatedObjects) and at ordinary objects of m_objects.
    std::vector<DexObject*> m_derivedObjects;
    std::vector<std::unique_ptr<DexObject>> m_generatedObjects;
    View m_view = View::Objects;
    std::vector<std::unique_ptr<DexSurface>> m_surfaces;
    std::vector<std::unique_ptr<DexAlignment>> m_alignments;
    std::unique_ptr<DexRawData> m_rawData;
    std::vector<std::unique_ptr<DexObjectList>> m_objectLists;
    std::vector<std::unique_ptr<DexSurveyXSectionSet>> m_xSectionSets;
    std::vector<std::unique_ptr<DexScanningSession>> m_scanningSessions;
    std::vector<std::unique_ptr<DexOrientationJob>> m_orientationJobs;
    std::vector<boost::shared_ptr<DexStakeReport>> m_stakeReports;
    std::vector<std::unique_ptr<DexFieldReport>> m_fieldReports;
    std::vector<std::unique_ptr<DexRegion>> m_regions;
    std::vector<boost::shared_ptr<DexBackgroundImage>> m_images;
    std::vector<boost::shared_ptr<DexPlane>> m_planes;
    bool m_acceptsObjects = true;
};

} // namespace jov::ie
