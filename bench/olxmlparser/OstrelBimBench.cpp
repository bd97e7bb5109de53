// BIM projects: n elements spread over g groups, each element referring to
// one of s attribute sets, through the BIM writers and through the bare XML
// writer writing the same text (ids from the same id generator). Output goes
// to the null device. "resident_growth_MB" is how much the resident memory
// grew while one document was written.

#include "../ProcessMemory.h"

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEBimData.h"
#include "ieUtils/IEXmlLoggers.h"

#include "jovtext/jov_numbers.h"

#include <boost/make_shared.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using jov_text::CJovStringW;
using jov::ie::DexBimAttribute;
using jov::ie::DexBimAttributeSet;
using jov::ie::DexBimElement;
using jov::ie::DexBimGroup;
using jov::ie::DexBimProject;
using jov::ie::IdGenerator_Exporter;
using jov::ie::OstrelXmlElemWriter;

const CJovStringW kBimBenchNullDevice(u"/dev/null");
// Keep this at 10 or below: attribute values are s * 10 + a, so larger sets would repeat values of
// the next set.
constexpr int kBimBenchAttributesPerSet = 4;

// Sets and groups are added before the elements, which look them up by index. All three counts
// must be above zero: the remainders divide by the numbers of sets and groups, and the root is
// element 0.
std::unique_ptr<DexBimProject> MakeBimBenchProject(std::int64_t elements, std::int64_t groups, std::int64_t sets)
{
    auto project = std::make_unique<DexBimProject>();
    project->SetName(CJovStringW(u"Building"));
    for (std::int64_t s = 0; s < sets; ++s) {
        auto set = boost::make_shared<DexBimAttributeSet>();
        // Set 2 gets the values 20 to 23, all under the same attribute name, so the sets differ in
        // their values only.
        for (int a = 0; a < kBimBenchAttributesPerSet; ++a)
            set->AddAttribute(DexBimAttribute(CJovStringW(u"Material"), jov_text::IntToString(int(s * 10 + a))));
        project->AddAttributeSet(set);
    }
    for (std::int64_t g = 0; g < groups; ++g) {
        auto group = boost::make_shared<DexBimGroup>();
        group->SetName(CJovStringW(u"Storey ") + jov_text::IntToString(int(g)));
        project->AddGroup(group);
    }
    // With 10 sets and 100 groups, element 123 refers to set 3 and group 23. As 10 divides 100,
    // all elements of one group then share one set.
    for (std::int64_t e = 0; e < elements; ++e) {
        auto element = boost::make_shared<DexBimElement>();
        element->SetIfcId(CJovStringW(u"3vB2YO$MX4xv5uCqZZG0") + jov_text::IntToString(int(e)));
        element->SetName(CJovStringW(u"Wall"));
        element->SetAttributeSet(project->GetAttributeSet(int(e % sets)));
        element->AddGroup(project->GetGroup(int(e % groups)));
        project->AddElement(element);
    }
    project->SetRootElement(project->GetElement(0));
    return project;
}

void BM_OstrelBimProject(benchmark::State& state)
{
    // The project exists before the first memory reading, so its own size is not part of the
    // growth.
    const auto project = MakeBimBenchProject(state.range(0), state.range(1), state.range(2));
    const CJovStringW element(u"jov:BIMProject"), id(u"id");
    double growth = 0;
    for (auto _ : state) {
        // Both readings of the resident memory fall within the timed pass, so their small cost is
        // included in it.
        const double before = hl::bench::ResidentMegabytes();
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(kBimBenchNullDevice, 0, &ids, nullptr);
        writer.Open();
        // The caller writes the enclosing project tag and its id, and WriteBimProject fills in
        // what lies between this tag and its end tag.
        writer.WriteStartTag(element, id, ids.GetId(63, project.get(), false), false, false);
        writer.WriteBimProject(*project);
        writer.WriteEndTag(element);
        writer.Close();
        // Read while the generator and the writer are still alive, so what they hold after Close
        // counts. Later passes tend to reuse memory freed by earlier ones and show little growth,
        // so the largest value is kept, not the last.
        growth = std::max(growth, hl::bench::ResidentMegabytes() - before);
    }
    state.counters["resident_growth_MB"] = growth;
}
// Only the number of elements changes between the two rows, so a difference in time or memory
// comes from the elements and not from groups or sets.
BENCHMARK(BM_OstrelBimProject)
    ->Args({10'000, 100, 10})
    ->Args({100'000, 100, 10})
    ->Unit(benchmark::kMillisecond);

// The names are converted once, before the loop, so the bare writer's time holds no string
// building for its tags. They have to match what the BIM writers produce, or the two benchmarks no
// longer write the same text.
struct BimBenchBareTags {
    CJovStringW project{u"jov:BIMProject"}, id{u"id"}, idRef{u"idRef"}, projectName{u"jov:BIMProjectName"};
    CJovStringW units{u"jov:BIMProjectUnits"}, distanceUnits{u"jov:DistanceUnits"}, meters{u"meters"};
    CJovStringW scaleUnits{u"jov:ScaleUnits"}, decimal{u"decimal"}, data{u"jov:BIMProjectData"};
    CJovStringW elements{u"jov:BIMElements"}, element{u"jov:BIMElement"}, ifcId{u"jov:IfcId"}, name{u"jov:Name"};
    CJovStringW setRef{u"jov:BIMAttributeSetRef"}, groupsRefs{u"jov:BIMGroupsRefs"}, groupRef{u"jov:BIMGroupRef"};
    CJovStringW rootRef{u"jov:RootElementRef"}, sets{u"jov:BIMAttributeSets"}, set{u"jov:BIMAttributeSet"};
    CJovStringW attribute{u"jov:BIMAttribute"}, attributeName{u"jov:BIMAttributeName"};
    CJovStringW attributeValue{u"jov:BIMAttributeValue"}, groups{u"jov:BIMGroups"}, group{u"jov:BIMGroup"};
    CJovStringW groupName{u"jov:BIMGroupName"};
};

// The same text written element by element with the bare writer.
void BM_OstrelBareXmlBimProject(benchmark::State& state)
{
    const auto project = MakeBimBenchProject(state.range(0), state.range(1), state.range(2));
    const BimBenchBareTags tags;
    for (auto _ : state) {
        // The generator is used as in the BIM writers' benchmark, so the cost of the ids is on
        // both sides. Here 63 goes with the project, 64 with elements, 65 with attribute sets and
        // 66 with groups; a definition and its references must use the same number and object to
        // get the same id.
        IdGenerator_Exporter ids;
        XmlWriter writer(kBimBenchNullDevice, CJovStringW(u"jov:OLXML"),
                         std::make_shared<jov::ie::DexXmlExportLogger>());
        writer.Open();
        writer.WriteStartTag(tags.project, tags.id, ids.GetId(63, project.get(), false), false, false);
        writer.WriteElement(tags.projectName, project->GetName());
        writer.WriteStartTag(tags.units);
        writer.WriteElement(tags.distanceUnits, tags.meters);
        writer.WriteElement(tags.scaleUnits, tags.decimal);
        writer.WriteEndTag(tags.units);
        writer.WriteStartTag(tags.data);
        writer.WriteStartTag(tags.elements);
        for (int e = 0; e < project->GetElementCount(); ++e) {
            const auto element = project->GetElement(e);
            writer.WriteStartTag(tags.element, tags.id, ids.GetId(64, element.get(), false), false, false);
            writer.WriteElement(tags.ifcId, element->GetIfcId());
            writer.WriteElement(tags.name, element->GetName());
            // References pass true to GetId, definitions false. The set's own tag is written only
            // further down, so its id is first asked for here. A reference tag passes true as its
            // fourth argument as well and has no matching WriteEndTag.
            writer.WriteStartTag(tags.setRef, tags.idRef, ids.GetId(65, element->GetAttributeSet().get(), true), true,
                                 false);
            writer.WriteStartTag(tags.groupsRefs);
            // Group 0 is enough because the project maker gives each element exactly one group.
            // Elements with more groups would need a loop here.
            writer.WriteStartTag(tags.groupRef, tags.idRef, ids.GetId(66, element->GetGroup(0).get(), true), true,
                                 false);
            writer.WriteEndTag(tags.groupsRefs);
            writer.WriteEndTag(tags.element);
        }
        writer.WriteEndTag(tags.elements);
        // The root element is referred to under 64, the number its own tag was written with, so
        // the reference leads back to that tag.
        writer.WriteStartTag(tags.rootRef, tags.idRef, ids.GetId(64, project->GetRootElement().get(), true), true,
                             false);
        writer.WriteStartTag(tags.sets);
        // Sets and groups follow the elements that refer to them. With 10 sets of 4 attributes
        // this part writes just 40 attributes, so the elements make up nearly all of the text.
        for (int s = 0; s < project->GetAttributeSetCount(); ++s) {
            const auto set = project->GetAttributeSet(s);
            writer.WriteStartTag(tags.set, tags.id, ids.GetId(65, set.get(), false), false, false);
            for (int a = 0; a < set->GetAttributeCount(); ++a) {
                writer.WriteStartTag(tags.attribute);
                writer.WriteElement(tags.attributeName, set->GetAttribute(a).GetName());
                writer.WriteElement(tags.attributeValue, set->GetAttribute(a).GetValue());
                writer.WriteEndTag(tags.attribute);
            }
            writer.WriteEndTag(tags.set);
        }
        writer.WriteEndTag(tags.sets);
        writer.WriteStartTag(tags.groups);
        for (int g = 0; g < project->GetGroupCount(); ++g) {
            const auto group = project->GetGroup(g);
            writer.WriteStartTag(tags.group, tags.id, ids.GetId(66, group.get(), false), false, false);
            writer.WriteElement(tags.groupName, group->GetName());
            writer.WriteEndTag(tags.group);
        }
        writer.WriteEndTag(tags.groups);
        writer.WriteEndTag(tags.data);
        writer.WriteEndTag(tags.project);
        writer.Close();
    }
}
// The arguments match those of BM_OstrelBimProject, so the difference between equal rows is what
// the BIM writers add to the bare writing.
BENCHMARK(BM_OstrelBareXmlBimProject)
    ->Args({10'000, 100, 10})
    ->Args({100'000, 100, 10})
    ->Unit(benchmark::kMillisecond);

} // namespace
