// BIM projects: the project element streams past (its own children are
// taken as they end), its models, layers, groups, attribute sets and
// elements are read as sub-trees and join the open project. References
// between them wait for their ids like any other.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEBimData.h"
#include "ieUtils/IEXmlLoggers.h"

#include <boost/make_shared.hpp>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kBimSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_MiscData";

// Type codes of the ids.
constexpr std::int32_t kBimProjectType = 63;
// The type codes go to LinkObject together with an object's id. Codes 63, 64 and 66 come back
// below as request kinds with the same values, but those go to AddPendingReference, so the two
// sets are kept apart even where the numbers agree.
constexpr std::int32_t kBimElementType = 64;
constexpr std::int32_t kBimAttributeSetType = 65;
constexpr std::int32_t kBimGroupType = 66;
constexpr std::int32_t kBimLayerType = 67;
constexpr std::int32_t kBimModelType = 68;

// Request kinds: a point or element of the project, a part of an element,
// a child group of a group.
constexpr std::int32_t kBimProjectRequest = 63;
// One kind serves every reference an element makes: model, attribute set, child elements, groups
// and layers. The kind therefore tells who is asking, not which sort of object is expected.
constexpr std::int32_t kBimElementRequest = 64;
constexpr std::int32_t kBimGroupRequest = 66;

// Tag names carry their jov: prefix because the code compares them with the whole element name.
// The last three members are plain values: two fallback unit names and a boolean word.
struct OstrelBimTags {
    CJovStringW idRef{u"idRef"}, projectName{u"jov:BIMProjectName"}, visible{u"jov:Visible"};
    CJovStringW distanceUnits{u"jov:DistanceUnits"}, scaleUnits{u"jov:ScaleUnits"};
    CJovStringW insertionPointRef{u"jov:InsertionPointRef"}, rootElementRef{u"jov:RootElementRef"};
    CJovStringW rotation{u"jov:Rotation"}, scale{u"jov:Scale"}, project{u"jov:BIMProject"};
    CJovStringW modelFile{u"jov:BIM3dModelFile"}, layerName{u"jov:BIMLayerName"}, groupName{u"jov:BIMGroupName"};
    CJovStringW childrenGroupsRefs{u"jov:ChildrenGroupsRefs"}, groupRef{u"jov:BIMGroupRef"};
    CJovStringW isChildGroup{u"jov:IsChildGroup"}, bimAttribute{u"jov:BIMAttribute"}, ifcId{u"jov:IfcId"};
    CJovStringW name{u"jov:Name"}, modelRef{u"jov:BIM3dModelRef"}, attributeSetRef{u"jov:BIMAttributeSetRef"};
    CJovStringW additionalAttributes{u"jov:AdditionalAttributes"}, attribute{u"jov:Attribute"};
    CJovStringW childElementsRefs{u"jov:ChildElementsRefs"}, elementRef{u"jov:BIMElementRef"};
    CJovStringW groupsRefs{u"jov:BIMGroupsRefs"}, layersRefs{u"jov:BIMLayersRefs"}, layerRef{u"jov:BIMLayerRef"};
    CJovStringW attributeName{u"jov:BIMAttributeName"}, attributeValue{u"jov:BIMAttributeValue"};
    CJovStringW meters{u"meters"}, decimal{u"decimal"}, trueWord{u"true"};
};

const OstrelBimTags& OstrelBimTagNames()
{
    // Built on the first call and shared by all later ones, so the strings are constructed once.
    // Initialisation of a local static is thread-safe in C++, and callers may hold the returned
    // reference for as long as they run.
    static const OstrelBimTags tags;
    return tags;
}

// The reference of every `tag` child of the wrapper.
template <class AddReference>
void OstrelForEachBimReference(const jov::XmlElement::Ptr& element, const CJovStringW& wrapper,
                               const CJovStringW& tag, AddReference add)
{
    jov::XmlElement::Ptr refs;
    // The wrapper is optional: without it add is never called. An empty wrapper ends the same way,
    // since the loop finds no child.
    if (!element->FindChild(wrapper, refs)) {
        return;
    }
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator references(refs, tag);
    while (references.Next(child)) {
        // Once a reference child is present its idRef is mandatory. Duplicates are not filtered,
        // so two children naming the same id call add twice.
        add(child->GetRequiredAttribute(OstrelBimTagNames().idRef));
    }
}

} // namespace

// Opens the project that the Read methods below add their parts to. Only one can be open at a
// time, because those parts carry no mention of their project and simply join the one in
// m_bimProject.
void OstrelXmlElemReader::BeginBimProject()
{
    if (m_bimProject) {
        ThrowError(kBimSource, __LINE__,
                   jov_text::Format(u"Bim project %s not closed", m_bimProject->GetName().GetString()));
    }
    m_bimProject = boost::make_shared<DexBimProject>();
}

// Called as each element of the open project ends, and dispatches on its tag. A project must be
// open, since m_bimProject is dereferenced unchecked. A tag that matches no branch is ignored, and
// a setting whose element never appears is never set here, so the project keeps what it was
// constructed with.
void OstrelXmlElemReader::EndBimProjectElement(const jov::XmlElement::Ptr& element)
{
    const OstrelBimTags& tags = OstrelBimTagNames();
    const CJovStringW& name = element->GetName();
    DexBimProject& project = *m_bimProject;
    if (name.Compare(tags.projectName) == 0) {
        project.SetName(element->GetText(CJovStringW()));
    } else if (name.Compare(tags.distanceUnits) == 0) {
        const CJovStringW text = element->GetText(CJovStringW());
        // Only an element that is present but empty gets the fallback: an empty jov:DistanceUnits
        // is parsed as "meters". Other text goes to the parser unchanged.
        project.SetDistanceUnits(ParseLinearUnit(text.IsEmpty() ? tags.meters : text));
    } else if (name.Compare(tags.scaleUnits) == 0) {
        const CJovStringW text = element->GetText(CJovStringW());
        project.SetScaleUnits(ParseScaleUnit(text.IsEmpty() ? tags.decimal : text));
    } else if (name.Compare(tags.insertionPointRef) == 0 || name.Compare(tags.rootElementRef) == 0) {
        // Streamed: a bad id here costs the reference, not the document.
        CJovStringW idRef;
        ObjectId parsed;
        // With no reference to read, nothing is requested and nothing is logged. The id is parsed
        // here only to test it; the pending request below takes the text.
        if (!TryReadReferenceId(element, idRef)) {
        } else if (!ParseObjectId(idRef, parsed)) {
            const std::int64_t line = GetCurrentElementLine();
            DexXmlImportLogger::LogErrorCopy(
                severityError, line,
                jov_text::Format(u"BIM project %s: %s has an invalid id (%s) and is left out",
                                 project.GetName().GetString(), name.GetString(), idRef.GetString()));
            NoteSeverity(severityError, line);
        } else {
            // Both the insertion point and the root element are requested under this one kind,
            // with the project itself as the target.
            AddPendingReference(&project, kBimProjectRequest, idRef, 0);
        }
    } else if (name.Compare(tags.visible) == 0) {
        project.SetVisible(element->GetBool());
    } else if (name.Compare(tags.rotation) == 0) {
        project.SetRotation(element->GetDouble());
    } else if (name.Compare(tags.scale) == 0) {
        project.SetScale(element->GetDouble());
    } else if (name.Compare(tags.project) == 0) {
        // This closes the project, so the local reference must not be used after the call: the
        // object may already be gone.
        FinishBimProject(element);
    }
}

// Takes the project out of the reader, offers it to the listener and links its id. The listener
// decides whether it survives, as the reader gives up its own ownership here.
void OstrelXmlElemReader::FinishBimProject(const jov::XmlElement::Ptr& element)
{
    // No project is open after its end tag, whatever happens here.
    const boost::shared_ptr<DexBimProject> project = std::move(m_bimProject);
    m_bimProject.reset();
    // Doing this in a destructor covers the normal exit and every exception alike, for example a
    // failure while reading the id. It is declared after the project pointer, so it runs first,
    // while the project and its parts are still alive.
    struct Settle {
        OstrelXmlElemReader& reader;
        const boost::shared_ptr<DexBimProject>& project;
        // A project nobody keeps takes its requests and its parts' along.
        ~Settle()
        {
            // A count of 1 means the local pointer is the last owner. If the listener stored a
            // copy the count is at least 2, and the requests stay so that they can still be
            // settled.
            if (project.use_count() == 1) {
                reader.WithdrawBimProject(*project);
            }
        }
    } settle{*this, project};
    const CJovStringW id = ReadIdAttribute(element);
    // The listener runs before the id is linked, so during this call the project's id has not yet
    // been linked by this method.
    m_listener->OnBimProject(project);
    LinkObject(id, project.get(), kBimProjectType);
}

// Withdraws the project and each part it holds by address. It must run before the project is
// destroyed, because the parts are reached through it and pending requests were registered with
// raw pointers. Any new kind of part that can be a target needs its own loop here.
void OstrelXmlElemReader::WithdrawBimProject(const DexBimProject& project)
{
    WithdrawTarget(&project);
    for (int i = 0; i < project.GetElementCount(); ++i) {
        WithdrawTarget(project.GetElement(i).get());
    }
    for (int i = 0; i < project.GetGroupCount(); ++i) {
        WithdrawTarget(project.GetGroup(i).get());
    }
    for (int i = 0; i < project.GetModelCount(); ++i) {
        WithdrawTarget(project.GetModel(i).get());
    }
    for (int i = 0; i < project.GetLayerCount(); ++i) {
        WithdrawTarget(project.GetLayer(i).get());
    }
    for (int i = 0; i < project.GetAttributeSetCount(); ++i) {
        WithdrawTarget(project.GetAttributeSet(i).get());
    }
}

// Gives the part readers the open project or throws, so none of them can build a part with nowhere
// to put it. The argument only completes the message.
DexBimProject& OstrelXmlElemReader::OpenBimProject(const char16_t* what) const
{
    if (!m_bimProject) {
        ThrowError(kBimSource, __LINE__, jov_text::Format(u"Dom element not valid for %s", what));
    }
    return *m_bimProject;
}

void OstrelXmlElemReader::ReadBimModel(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kBimSource, __LINE__, CJovStringW(u"Dom element not valid for Bim model"));
    }
    DexBimProject& project = OpenBimProject(u"Bim model");
    const CJovStringW id = ReadIdAttribute(element);
    // The model receives the project name as read so far, so the result depends on the name
    // element having ended before the model is read.
    auto model = boost::make_shared<DexBimModel>(project.GetName());
    ReadDocumentFile(*model, element->GetRequiredChildText(OstrelBimTagNames().modelFile));
    // Linking comes before adding, so if the link throws, the project is left without this model.
    LinkObject(id, model.get(), kBimModelType);
    project.AddModel(model);
}

void OstrelXmlElemReader::ReadBimLayer(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kBimSource, __LINE__, CJovStringW(u"Dom element not valid for Bim layer"));
    }
    const OstrelBimTags& tags = OstrelBimTagNames();
    DexBimProject& project = OpenBimProject(u"Bim layer");
    const CJovStringW id = ReadIdAttribute(element);
    auto layer = boost::make_shared<DexBimLayer>();
    layer->SetName(element->GetRequiredChildText(tags.layerName));
    // A layer without a visibility child counts as visible; groups and elements use the same
    // default.
    layer->SetVisible(element->GetChildBool(tags.visible, true));
    LinkObject(id, layer.get(), kBimLayerType);
    project.AddLayer(layer);
}

void OstrelXmlElemReader::ReadBimGroup(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kBimSource, __LINE__, CJovStringW(u"Dom element not valid for Bim group"));
    }
    const OstrelBimTags& tags = OstrelBimTagNames();
    DexBimProject& project = OpenBimProject(u"Bim group");
    const CJovStringW id = ReadIdAttribute(element);
    auto group = boost::make_shared<DexBimGroup>();
    // Requests hold the raw address of the group, so the guard is set up before the first one is
    // added. It stays in force while later steps can still throw and destroy the group.
    detail::OstrelPendingGuard guard(*this);
    guard.Add(group.get());
    group->SetName(element->GetRequiredChildText(tags.groupName));
    group->SetVisible(element->GetChildBool(tags.visible, true));
    // Child groups are named by id and may appear later in the document, so they are only
    // requested here. A group with three references leaves three requests on the same target.
    OstrelForEachBimReference(element, tags.childrenGroupsRefs, tags.groupRef, [&](const CJovStringW& reference) {
        AddPendingReference(group.get(), kBimGroupRequest, reference, 0);
    });
    group->SetChildGroup(element->GetChildBool(tags.isChildGroup, false));
    LinkObject(id, group.get(), kBimGroupType);
    project.AddGroup(group);
    // Released only once the project owns the group. From then on the group's requests are
    // withdrawn with the project, if nobody keeps that.
    guard.Release();
}

// Attributes are stored by value in the set and have no ids of their own; only the set is linked.
// No guard is needed because this method requests no references.
void OstrelXmlElemReader::ReadBimAttributeSet(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kBimSource, __LINE__, CJovStringW(u"Dom element not valid for Bim attribute set"));
    }
    DexBimProject& project = OpenBimProject(u"Bim attribute set");
    const CJovStringW id = ReadIdAttribute(element);
    auto set = boost::make_shared<DexBimAttributeSet>();
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator attributes(element, OstrelBimTagNames().bimAttribute);
    while (attributes.Next(child)) {
        DexBimAttribute attribute;
        ReadBimAttribute(attribute, child);
        set->AddAttribute(attribute);
    }
    LinkObject(id, set.get(), kBimAttributeSetType);
    project.AddAttributeSet(set);
}

// Builds one element from its sub-tree. Child elements, groups and layers are referenced by id,
// not nested, so the tree is put together later through the pending requests.
void OstrelXmlElemReader::ReadBimElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kBimSource, __LINE__, CJovStringW(u"Dom element not valid for Bim element"));
    }
    const OstrelBimTags& tags = OstrelBimTagNames();
    DexBimProject& project = OpenBimProject(u"Bim element");
    const CJovStringW id = ReadIdAttribute(element);
    auto record = boost::make_shared<DexBimElement>();
    detail::OstrelPendingGuard guard(*this);
    guard.Add(record.get());
    // Shared by all five kinds of reference below. It captures locals by reference, which is fine
    // because it is only called before this method returns.
    const auto reference = [&](const CJovStringW& idRef) {
        AddPendingReference(record.get(), kBimElementRequest, idRef, 0);
    };
    record->SetIfcId(element->GetRequiredChildText(tags.ifcId));
    record->SetName(element->GetRequiredChildText(tags.name));
    // Reused for each optional child; its content is only meaningful directly after a FindChild
    // that returned true.
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.modelRef, child)) {
        reference(child->GetRequiredAttribute(tags.idRef));
    }
    record->SetVisible(element->GetChildBool(tags.visible, true));
    if (element->FindChild(tags.attributeSetRef, child)) {
        reference(child->GetRequiredAttribute(tags.idRef));
    }
    if (element->FindChild(tags.additionalAttributes, child)) {
        jov::XmlElement::Ptr attributeElement;
        jov::XmlElementIterator attributes(child, tags.attribute);
        // These are the element's own attributes, separate from the referenced set. Their tag
        // differs from the one used in a set, but name and value inside are read by the same
        // helper.
        while (attributes.Next(attributeElement)) {
            DexBimAttribute attribute;
            ReadBimAttribute(attribute, attributeElement);
            record->AddAdditionalAttribute(attribute);
        }
    }
    OstrelForEachBimReference(element, tags.childElementsRefs, tags.elementRef, reference);
    OstrelForEachBimReference(element, tags.groupsRefs, tags.groupRef, reference);
    OstrelForEachBimReference(element, tags.layersRefs, tags.layerRef, reference);
    LinkObject(id, record.get(), kBimElementType);
    project.AddElement(record);
    // As with groups, the guard may only let go after the project holds the record; releasing it
    // earlier would leave requests pointing at a destroyed record if linking or adding threw.
    guard.Release();
}

// Fills the caller's attribute from its two mandatory children. The element is not checked for
// null, so callers pass only what their iterator has just delivered.
void OstrelXmlElemReader::ReadBimAttribute(DexBimAttribute& attribute, const jov::XmlElement::Ptr& element) const
{
    const OstrelBimTags& tags = OstrelBimTagNames();
    attribute.SetName(element->GetRequiredChildText(tags.attributeName));
    attribute.SetValue(element->GetRequiredChildText(tags.attributeValue));
}

} // namespace jov::ie
