#pragma once

// Building-information (BIM) projects carried by an exchange document: each
// a set of elements, attribute sets, groups, layers and 3D model files with
// its units and placement; and the document's point-cloud sets, whose clouds
// refer to external files. Every record but the attributes lives under
// shared ownership; the project's lists own them and references share them.

#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEInterfaces.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace jov::ie {

class DexDesignPoint;

// Shared lists of the BIM records: append without checks, read by index
// (empty past the end).
template <class Record>
class DexSharedList {
public:
    void Add(const boost::shared_ptr<Record>& record) { m_records.push_back(record); }
    int GetCount() const { return int(m_records.size()); }
    boost::shared_ptr<Record> Get(int index) const
    {
        return (index >= 0 && index < GetCount()) ? m_records[std::size_t(index)] : boost::shared_ptr<Record>();
    }

private:
    std::vector<boost::shared_ptr<Record>> m_records;
};

class DexBimAttribute : public IDexNameInterface {
public:
    DexBimAttribute() = default;
    DexBimAttribute(const jov_text::CJovStringW& name, const jov_text::CJovStringW& value);
    DexBimAttribute(const DexBimAttribute&) = default;
    DexBimAttribute& operator=(const DexBimAttribute&) = default;
    ~DexBimAttribute() override;

    const jov_text::CJovStringW& GetValue() const { return m_value; }
    void SetValue(const jov_text::CJovStringW& value) { m_value = value; }

private:
    jov_text::CJovStringW m_value;
};

class DexBimAttributeSet : public IDexIdInterface, public boost::enable_shared_from_this<DexBimAttributeSet> {
public:
    DexBimAttributeSet() = default;
    ~DexBimAttributeSet() override;

    void AddAttribute(const DexBimAttribute& attribute) { m_attributes.push_back(attribute); }
    int GetAttributeCount() const { return int(m_attributes.size()); }
    // The index must be below the count.
    const DexBimAttribute& GetAttribute(int index) const { return m_attributes[std::size_t(index)]; }

private:
    std::vector<DexBimAttribute> m_attributes;
};

// One 3D model file of a project, kept in the project's own folder of the
// document's data folder; the files beside it travel with it.
class DexBimModel : public DexExternalDataFile,
                    public IDexIdInterface,
                    public boost::enable_shared_from_this<DexBimModel> {
public:
    explicit DexBimModel(const jov_text::CJovStringW& projectName);
    ~DexBimModel() override;
};

class DexBimGroup : public IDexIdInterface,
                    public IDexNameInterface,
                    public boost::enable_shared_from_this<DexBimGroup> {
public:
    DexBimGroup() = default;
    ~DexBimGroup() override;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsChildGroup() const { return m_isChildGroup; }
    void SetChildGroup(bool isChild) { m_isChildGroup = isChild; }
    void AddChildGroup(const boost::shared_ptr<DexBimGroup>& group) { m_childGroups.Add(group); }
    int GetChildGroupCount() const { return m_childGroups.GetCount(); }
    boost::shared_ptr<DexBimGroup> GetChildGroup(int index) const { return m_childGroups.Get(index); }

private:
    DexSharedList<DexBimGroup> m_childGroups;
    bool m_visible = true;
    bool m_isChildGroup = false;
};

class DexBimLayer : public IDexIdInterface,
                    public IDexNameInterface,
                    public boost::enable_shared_from_this<DexBimLayer> {
public:
    DexBimLayer() = default;
    ~DexBimLayer() override;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

private:
    bool m_visible = true;
};

class DexBimElement : public IDexIdInterface,
                      public IDexNameInterface,
                      public boost::enable_shared_from_this<DexBimElement> {
public:
    DexBimElement() = default;
    ~DexBimElement() override;

    const jov_text::CJovStringW& GetIfcId() const { return m_ifcId; }
    void SetIfcId(const jov_text::CJovStringW& id) { m_ifcId = id; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    const boost::shared_ptr<DexBimModel>& GetModel() const { return m_model; }
    void SetModel(const boost::shared_ptr<DexBimModel>& model) { m_model = model; }
    const boost::shared_ptr<DexBimAttributeSet>& GetAttributeSet() const { return m_attributeSet; }
    void SetAttributeSet(const boost::shared_ptr<DexBimAttributeSet>& set) { m_attributeSet = set; }

    void AddAdditionalAttribute(const DexBimAttribute& attribute) { m_additionalAttributes.push_back(attribute); }
    int GetAdditionalAttributeCount() const { return int(m_additionalAttributes.size()); }
    // An empty attribute past the end.
    DexBimAttribute GetAdditionalAttribute(int index) const;

    void AddGroup(const boost::shared_ptr<DexBimGroup>& group) { m_groups.Add(group); }
    int GetGroupCount() const { return m_groups.GetCount(); }
    boost::shared_ptr<DexBimGroup> GetGroup(int index) const { return m_groups.Get(index); }
    void AddLayer(const boost::shared_ptr<DexBimLayer>& layer) { m_layers.Add(layer); }
    int GetLayerCount() const { return m_layers.GetCount(); }
    boost::shared_ptr<DexBimLayer> GetLayer(int index) const { return m_layers.Get(index); }
    void AddChildElement(const boost::shared_ptr<DexBimElement>& element) { m_childElements.Add(element); }
    int GetChildElementCount() const { return m_childElements.GetCount(); }
    boost::shared_ptr<DexBimElement> GetChildElement(int index) const { return m_childElements.Get(index); }

private:
    jov_text::CJovStringW m_ifcId;
    boost::shared_ptr<DexBimModel> m_model;
    boost::shared_ptr<DexBimAttributeSet> m_attributeSet;
    std::vector<DexBimAttribute> m_additionalAttributes;
    DexSharedList<DexBimGroup> m_groups;
    DexSharedList<DexBimLayer> m_layers;
    DexSharedList<DexBimElement> m_childElements;
    bool m_visible = true;
};

class DexBimProject : public IDexIdInterface,
                      public IDexNameInterface,
                      public boost::enable_shared_from_this<DexBimProject> {
public:
    // Scale units: 0 "decimal", 1 "ppm", 2 "ppb", 3 "denominator".
    DexBimProject() = default;
    ~DexBimProject() override;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // Linear unit code of the exchange format (0 metres).
    std::int32_t GetDistanceUnits() const { return m_distanceUnits; }
    void SetDistanceUnits(std::int32_t units) { m_distanceUnits = units; }
    std::int32_t GetScaleUnits() const { return m_scaleUnits; }
    void SetScaleUnits(std::int32_t units) { m_scaleUnits = units; }
    DexDesignPoint* GetInsertionPoint() const { return m_insertionPoint; }
    void SetInsertionPoint(DexDesignPoint* point) { m_insertionPoint = point; }
    double GetRotation() const { return m_rotation; }
    void SetRotation(double rotation) { m_rotation = rotation; }
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    const boost::shared_ptr<DexBimElement>& GetRootElement() const { return m_rootElement; }
    void SetRootElement(const boost::shared_ptr<DexBimElement>& element) { m_rootElement = element; }

    void AddElement(const boost::shared_ptr<DexBimElement>& element) { m_elements.Add(element); }
    int GetElementCount() const { return m_elements.GetCount(); }
    boost::shared_ptr<DexBimElement> GetElement(int index) const { return m_elements.Get(index); }
    void AddAttributeSet(const boost::shared_ptr<DexBimAttributeSet>& set) { m_attributeSets.Add(set); }
    int GetAttributeSetCount() const { return m_attributeSets.GetCount(); }
    boost::shared_ptr<DexBimAttributeSet> GetAttributeSet(int index) const { return m_attributeSets.Get(index); }
    void AddGroup(const boost::shared_ptr<DexBimGroup>& group) { m_groups.Add(group); }
    int GetGroupCount() const { return m_groups.GetCount(); }
    boost::shared_ptr<DexBimGroup> GetGroup(int index) const { return m_groups.Get(index); }
    void AddLayer(const boost::shared_ptr<DexBimLayer>& layer) { m_layers.Add(layer); }
    int GetLayerCount() const { return m_layers.GetCount(); }
    boost::shared_ptr<DexBimLayer> GetLayer(int index) const { return m_layers.Get(index); }
    void AddModel(const boost::shared_ptr<DexBimModel>& model) { m_models.Add(model); }
    int GetModelCount() const { return m_models.GetCount(); }
    boost::shared_ptr<DexBimModel> GetModel(int index) const { return m_models.Get(index); }

private:
    DexDesignPoint* m_insertionPoint = nullptr;
    double m_rotation = 0.0;
    double m_scale = 1.0;
    boost::shared_ptr<DexBimElement> m_rootElement;
    DexSharedList<DexBimElement> m_elements;
    DexSharedList<DexBimAttributeSet> m_attributeSets;
    DexSharedList<DexBimGroup> m_groups;
    DexSharedList<DexBimLayer> m_layers;
    DexSharedList<DexBimModel> m_models;
    std::int32_t m_distanceUnits = 0;
    std::int32_t m_scaleUnits = 0;
    bool m_visible = true;
};

class DexBimProjectDictionary {
public:
    DexBimProjectDictionary() = default;
    DexBimProjectDictionary(const DexBimProjectDictionary&) = delete;
    DexBimProjectDictionary& operator=(const DexBimProjectDictionary&) = delete;
    virtual ~DexBimProjectDictionary();

    void AddProject(const boost::shared_ptr<DexBimProject>& project) { m_projects.Add(project); }
    int GetProjectCount() const { return m_projects.GetCount(); }
    boost::shared_ptr<DexBimProject> GetProject(int index) const { return m_projects.Get(index); }

private:
    DexSharedList<DexBimProject> m_projects;
};

// One point cloud: its two external files.
class DexPointCloud {
public:
    DexPointCloud() = default;
    virtual ~DexPointCloud();

    DexExternalDataFile& GetFile(int index) { return index == 0 ? m_first : m_second; }
    const DexExternalDataFile& GetFile(int index) const { return index == 0 ? m_first : m_second; }

private:
    DexExternalDataFile m_first;
    DexExternalDataFile m_second;
};

class DexPointCloudSet {
public:
    DexPointCloudSet() = default;
    virtual ~DexPointCloudSet();

    void AddPointCloud(const boost::shared_ptr<DexPointCloud>& cloud) { m_clouds.Add(cloud); }
    int GetPointCloudCount() const { return m_clouds.GetCount(); }
    boost::shared_ptr<DexPointCloud> GetPointCloud(int index) const { return m_clouds.Get(index); }

private:
    DexSharedList<DexPointCloud> m_clouds;
};

class DexPointCloudDictionary {
public:
    DexPointCloudDictionary() = default;
    DexPointCloudDictionary(const DexPointCloudDictionary&) = delete;
    DexPointCloudDictionary& operator=(const DexPointCloudDictionary&) = delete;
    virtual ~DexPointCloudDictionary();

    void AddPointCloudSet(const boost::shared_ptr<DexPointCloudSet>& set) { m_sets.Add(set); }
    int GetPointCloudSetCount() const { return m_sets.GetCount(); }
    boost::shared_ptr<DexPointCloudSet> GetPointCloudSet(int index) const { return m_sets.Get(index); }

private:
    DexSharedList<DexPointCloudSet> m_sets;
};

} // namespace jov::ie
