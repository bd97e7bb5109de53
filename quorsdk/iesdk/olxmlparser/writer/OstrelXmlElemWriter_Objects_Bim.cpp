// BIM projects: units and placement, then the project data with its
// elements, attribute sets, groups, layers and model files.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEBimData.h"
#include "ieObjects/IEPoints.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

// Writes one BIM project as XML through a fixed sequence of calls, so the order of statements is
// the order of the output. WriteBimProject writes name, units and placement, then hands over to
// WriteBimProjectData, which writes flat lists of elements, attribute sets, groups, layers and
// models. Links between these objects are written as references and not as nested copies. An
// object is identified by its type code together with its raw pointer, so the code used where it
// is defined must equal the code used where it is referenced.
constexpr int kBimElementCode = 64;
constexpr int kBimAttributeSetCode = 65;
constexpr int kBimGroupCode = 66;
constexpr int kBimLayerCode = 67;
constexpr int kBimModelCode = 68;
// This value and the next are the enum numbers for which WriteBimProject writes no unit element.
// They are compared as plain numbers, so renumbering the unit enums needs the same change here.
constexpr unsigned kBimDistanceUnitNotSet = 27;
constexpr unsigned kBimScaleUnitNotSet = 4;
constexpr std::uint16_t kBimPrecision = 6;

// Some names serve several parents: visible is written for the project, its elements, groups and
// layers, so changing its text changes all four.
struct BimTags {
    CJovStringW id{u"id"}, projectName{u"jov:BIMProjectName"}, visible{u"jov:Visible"};
    CJovStringW units{u"jov:BIMProjectUnits"}, distanceUnits{u"jov:DistanceUnits"}, scaleUnits{u"jov:ScaleUnits"};
    CJovStringW insertionPointRef{u"jov:InsertionPointRef"}, rotation{u"jov:Rotation"}, scale{u"jov:Scale"};
    CJovStringW projectData{u"jov:BIMProjectData"}, elements{u"jov:BIMElements"}, element{u"jov:BIMElement"};
    CJovStringW rootElementRef{u"jov:RootElementRef"}, attributeSets{u"jov:BIMAttributeSets"};
    CJovStringW attributeSet{u"jov:BIMAttributeSet"}, bimAttribute{u"jov:BIMAttribute"};
    CJovStringW groups{u"jov:BIMGroups"}, group{u"jov:BIMGroup"}, layers{u"jov:BIMLayers"}, layer{u"jov:BIMLayer"};
    CJovStringW layerName{u"jov:BIMLayerName"}, models{u"jov:BIMModels"}, model{u"jov:BIM3dModel"};
    CJovStringW modelFile{u"jov:BIM3dModelFile"}, ifcId{u"jov:IfcId"}, name{u"jov:Name"};
    CJovStringW modelRef{u"jov:BIM3dModelRef"}, attributeSetRef{u"jov:BIMAttributeSetRef"};
    CJovStringW additionalAttributes{u"jov:AdditionalAttributes"}, attribute{u"jov:Attribute"};
    CJovStringW childElementsRefs{u"jov:ChildElementsRefs"}, elementRef{u"jov:BIMElementRef"};
    CJovStringW groupsRefs{u"jov:BIMGroupsRefs"}, groupRef{u"jov:BIMGroupRef"};
    CJovStringW layersRefs{u"jov:BIMLayersRefs"}, layerRef{u"jov:BIMLayerRef"};
    CJovStringW groupName{u"jov:BIMGroupName"}, childrenGroupsRefs{u"jov:ChildrenGroupsRefs"};
    CJovStringW isChildGroup{u"jov:IsChildGroup"}, attributeName{u"jov:BIMAttributeName"};
    CJovStringW attributeValue{u"jov:BIMAttributeValue"};
};

// Builds the table on the first call and returns the same object afterwards, so writing many
// elements does not convert the literals again.
const BimTags& BimTagNames()
{
    static const BimTags tags;
    return tags;
}

} // namespace

void OstrelXmlElemWriter::WriteBimProject(const DexBimProject& project)
{
    const BimTags& tags = BimTagNames();
    WriteElement(tags.projectName, project.GetName());
    WriteBool(tags.visible, project.IsVisible(), true);
    // The units tag is written even when neither unit is set: distance unit 27 with scale unit 4
    // gives an empty element.
    WriteStartTag(tags.units);
    const auto distanceUnits = static_cast<unsigned>(project.GetDistanceUnits());
    if (distanceUnits != kBimDistanceUnitNotSet)
        WriteElement(tags.distanceUnits, DistanceUnitWord(distanceUnits));
    const auto scaleUnits = static_cast<unsigned>(project.GetScaleUnits());
    if (scaleUnits != kBimScaleUnitNotSet)
        WriteElement(tags.scaleUnits, ScaleUnitWord(scaleUnits));
    WriteEndTag(tags.units);
    // A project without an insertion point gets no reference. The cast fixes which base address is
    // passed as the point's identity, since the base parts of one object can have different
    // addresses.
    if (const DexDesignPoint* point = project.GetInsertionPoint())
        WriteReference(tags.insertionPointRef, object_code::DesignPoint, static_cast<const DexObject*>(point));
    // The third argument is the neutral value of the quantity, 0 for a rotation and 1 for a scale
    // factor, so the two calls cannot share one.
    WriteMeasure(tags.rotation, project.GetRotation(), 0.0, MeasureNumber, kBimPrecision);
    WriteMeasure(tags.scale, project.GetScale(), 1.0, MeasureNumber, kBimPrecision);
    WriteStartTag(tags.projectData);
    WriteBimProjectData(project);
    WriteEndTag(tags.projectData);
}

// Elements come first, so their references to attribute sets, groups, layers and models point to
// objects defined further down, and a reader can resolve them only once those lists are read. The
// element list has its tags even when it is empty, while the other four lists are left out at a
// count of zero.
void OstrelXmlElemWriter::WriteBimProjectData(const DexBimProject& project)
{
    const BimTags& tags = BimTagNames();
    WriteStartTag(tags.elements);
    for (int i = 0; i < project.GetElementCount(); ++i) {
        // The local shared_ptr keeps the element alive while its raw pointer serves as the id key.
        // A null entry is skipped before the start tag, so it leaves nothing in the output.
        const boost::shared_ptr<DexBimElement> element = project.GetElement(i);
        if (!element)
            continue;
        WriteStartTag(tags.element, tags.id, m_ids->GetId(kBimElementCode, element.get(), false), false, false);
        WriteBimElement(*element);
        WriteEndTag(tags.element);
    }
    WriteEndTag(tags.elements);
    WriteReference(tags.rootElementRef, kBimElementCode, project.GetRootElement().get());

    // The test is on the count and not on usable entries: two null sets still give a count of 2,
    // and the container is written with nothing inside.
    if (project.GetAttributeSetCount() > 0) {
        WriteStartTag(tags.attributeSets);
        for (int i = 0; i < project.GetAttributeSetCount(); ++i) {
            const boost::shared_ptr<DexBimAttributeSet> set = project.GetAttributeSet(i);
            if (!set)
                continue;
            WriteStartTag(tags.attributeSet, tags.id, m_ids->GetId(kBimAttributeSetCode, set.get(), false), false,
                          false);
            for (int a = 0; a < set->GetAttributeCount(); ++a) {
                WriteStartTag(tags.bimAttribute);
                WriteBimAttribute(set->GetAttribute(a));
                WriteEndTag(tags.bimAttribute);
            }
            WriteEndTag(tags.attributeSet);
        }
        WriteEndTag(tags.attributeSets);
    }

    if (project.GetGroupCount() > 0) {
        WriteStartTag(tags.groups);
        for (int i = 0; i < project.GetGroupCount(); ++i) {
            const boost::shared_ptr<DexBimGroup> group = project.GetGroup(i);
            if (!group)
                continue;
            WriteStartTag(tags.group, tags.id, m_ids->GetId(kBimGroupCode, group.get(), false), false, false);
            WriteBimGroup(*group);
            WriteEndTag(tags.group);
        }
        WriteEndTag(tags.groups);
    }

    if (project.GetLayerCount() > 0) {
        WriteStartTag(tags.layers);
        for (int i = 0; i < project.GetLayerCount(); ++i) {
            const boost::shared_ptr<DexBimLayer> layer = project.GetLayer(i);
            if (!layer)
                continue;
            WriteStartTag(tags.layer, tags.id, m_ids->GetId(kBimLayerCode, layer.get(), false), false, false);
            WriteElement(tags.layerName, layer->GetName());
            WriteBool(tags.visible, layer->IsVisible(), true);
            WriteEndTag(tags.layer);
        }
        WriteEndTag(tags.layers);
    }

    if (project.GetModelCount() > 0) {
        WriteStartTag(tags.models);
        for (int i = 0; i < project.GetModelCount(); ++i) {
            const boost::shared_ptr<DexBimModel> model = project.GetModel(i);
            if (!model)
                continue;
            WriteStartTag(tags.model, tags.id, m_ids->GetId(kBimModelCode, model.get(), false), false, false);
            // A file that cannot be placed is reported by the file record
            // and leaves the name empty.
            CJovStringW path;
            // The path variable is created anew for each model. Declared outside the loop, it
            // could carry the previous model's path into a model whose own file cannot be placed.
            model->GetResolvedPath(GetFileName(), path);
            WriteElement(tags.modelFile, path);
            WriteEndTag(tags.model);
        }
        WriteEndTag(tags.models);
    }
}

// Writes only the contents; the caller adds the tag with the id. It never descends into another
// element, so a cycle among child elements cannot lead to endless recursion.
void OstrelXmlElemWriter::WriteBimElement(const DexBimElement& element)
{
    const BimTags& tags = BimTagNames();
    WriteElement(tags.ifcId, element.GetIfcId());
    WriteElement(tags.name, element.GetName());
    if (element.GetModel())
        WriteReference(tags.modelRef, kBimModelCode, element.GetModel().get());
    WriteBool(tags.visible, element.IsVisible(), true);
    if (element.GetAttributeSet())
        WriteReference(tags.attributeSetRef, kBimAttributeSetCode, element.GetAttributeSet().get());
    if (element.GetAdditionalAttributeCount() > 0) {
        WriteStartTag(tags.additionalAttributes);
        for (int i = 0; i < element.GetAdditionalAttributeCount(); ++i) {
            // The contents match those of an attribute in a set, but the wrapper has another name,
            // which is why WriteBimAttribute leaves the wrapper to its caller.
            WriteStartTag(tags.attribute);
            WriteBimAttribute(element.GetAdditionalAttribute(i));
            WriteEndTag(tags.attribute);
        }
        WriteEndTag(tags.additionalAttributes);
    }
    if (element.GetChildElementCount() > 0) {
        WriteStartTag(tags.childElementsRefs);
        // Only references are written here. A child's own contents appear only if the project's
        // element list holds it too.
        for (int i = 0; i < element.GetChildElementCount(); ++i)
            WriteReference(tags.elementRef, kBimElementCode, element.GetChildElement(i).get());
        WriteEndTag(tags.childElementsRefs);
    }
    if (element.GetGroupCount() > 0) {
        WriteStartTag(tags.groupsRefs);
        for (int i = 0; i < element.GetGroupCount(); ++i)
            WriteReference(tags.groupRef, kBimGroupCode, element.GetGroup(i).get());
        WriteEndTag(tags.groupsRefs);
    }
    if (element.GetLayerCount() > 0) {
        WriteStartTag(tags.layersRefs);
        for (int i = 0; i < element.GetLayerCount(); ++i)
            WriteReference(tags.layerRef, kBimLayerCode, element.GetLayer(i).get());
        WriteEndTag(tags.layersRefs);
    }
}

void OstrelXmlElemWriter::WriteBimGroup(const DexBimGroup& group)
{
    const BimTags& tags = BimTagNames();
    WriteElement(tags.groupName, group.GetName());
    WriteBool(tags.visible, group.IsVisible(), true);
    if (group.GetChildGroupCount() > 0) {
        WriteStartTag(tags.childrenGroupsRefs);
        for (int i = 0; i < group.GetChildGroupCount(); ++i)
            WriteReference(tags.groupRef, kBimGroupCode, group.GetChildGroup(i).get());
        WriteEndTag(tags.childrenGroupsRefs);
    }
    // The flag is read from the group itself and not derived from the child lists written above,
    // so nothing here makes the two agree.
    WriteBool(tags.isChildGroup, group.IsChildGroup(), false);
}

void OstrelXmlElemWriter::WriteBimAttribute(const DexBimAttribute& attribute)
{
    const BimTags& tags = BimTagNames();
    WriteElement(tags.attributeName, attribute.GetName());
    WriteElement(tags.attributeValue, attribute.GetValue());
}

} // namespace jov::ie
