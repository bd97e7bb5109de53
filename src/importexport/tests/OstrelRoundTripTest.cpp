/*
 * Fills a source project with a sample plus resources, a dependency, a filter, a mass curve and a
 * report, imports all of it into an empty target, and compares the two projects as saved XML.
 * FixedIds pairs up the objects that exist in both projects from the start, and ComparableElement
 * uses those pairs to cut each object's element down to text that can be compared directly. The
 * saved text of the target from just before the import then serves to check that one undo takes
 * everything back.
 */
#include "ProjectImportFixture.h"

#include "domain/HaulResource.h"
#include "domain/Resource.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/MassCurve.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Report.h"
#include "serialization/StringConversion.h"

#include <string>
#include <utility>
#include <vector>

namespace hl::importexport {
namespace {

class OstrelRoundTripTest : public test::ProjectImportTest {
protected:
    // The stored element of one object, without the fields that name the
    // objects an import makes anew (tree places, links, object filters and
    // a report's own view settings), the running ids (given in the order the
    // import creates) and a material's unit conversions (not imported), and
    // with the ids of each project's fixed objects made alike.
    static std::string ComparableElement(const std::string& xml, const boost::uuids::uuid& id,
        const std::vector<std::pair<std::string, std::string>>& fixedIds)
    {
        std::string element;
        // EditObject serves as a reader here: the callback copies the element's text out and hands
        // it back unchanged, and the edited document it yields is ignored.
        domain::test::EditObject(xml, id, [&element](const std::string& text) {
            element = text;
            return text;
        });
        for (const char* field : {"parent", "children", "successors", "predecessors", "taskFilter", "locationFilter",
                 "materialFilter", "haulFilter", "viewSettings", "id", "unitConversions"}) {
            // Not every class stores every field, so absent ones are skipped. The trailing space
            // in the search makes "id" match only a whole tag name, not a longer one that starts
            // the same way.
            if (element.find("<" + std::string(field) + " ") != std::string::npos) {
                element = domain::test::ReplaceField(element, field, "");
            }
        }
        for (const auto& [from, to] : fixedIds) {
            // The search resumes at the start of the replacement, which ends only because
            // "fixed-N" never contains the id being replaced.
            for (std::size_t at = element.find(from); at != std::string::npos; at = element.find(from, at)) {
                element.replace(at, from.size(), to);
            }
        }
        return element;
    }

    // The order of the list is the contract: callers match the ids of two projects by position, so
    // both must yield the same kinds of object in the same places. The project needs its settings,
    // and these their map view settings and default filter, because each pointer is dereferenced
    // unchecked.
    static std::vector<std::string> FixedIds(domain::Project& project)
    {
        presentation::Settings* settings = presentation::FindSettings(project);
        std::vector<std::string> ids;
        for (const serialization::StateObject* object :
            std::initializer_list<const serialization::StateObject*> {&project, project.rootLocation(),
                project.rootTask(), project.nullMaterial(), project.nullCalendar(), settings,
                settings->mapViewSettings(), settings->defaultFilter()}) {
            ids.push_back(serialization::FormatUuid(object->GetObjectId()));
        }
        return ids;
    }
};

TEST_F(OstrelRoundTripTest, AWholeProjectImportedIntoAnEmptyOneEqualsItAndUndoesInOneStep)
{
    domain::test::SampleProject sample;
    std::vector<const domain::Object*> extras;
    EditSource([&] {
        sample = domain::test::BuildSampleProject(Source());
        auto* excavator = serialization::Create<domain::Resource>(static_cast<domain::Object*>(&Source()));
        excavator->SetName("Excavator");
        excavator->SetProductionRate(*sample.rock, 0.25);
        auto* truck = serialization::Create<domain::HaulResource>(static_cast<domain::Object*>(&Source()));
        truck->SetName("Truck");
        truck->SetCapacities({{sample.rock, 12.0}});
        sample.cutTask->SetResourceUnits(*excavator, 2.0);
        serialization::Create<domain::Dependency>(*sample.cutTask, *sample.fillTask,
            domain::DependencyType::FinishStart, date::TimeDuration::FromHours(8.0), true, true);
        presentation::Settings& settings = *presentation::FindSettings(Source());
        auto* filter = serialization::Create<presentation::Filter>(static_cast<domain::Object*>(&settings));
        filter->SetName("Rock only");
        auto* rule = serialization::Create<presentation::Criterion>(
            filter->GetOrCreateFilterForClass(domain::Task::ClassId()), "material", presentation::Criterion::EQUAL,
            domain::Value(static_cast<domain::Object*>(sample.rock)));
        (void)rule;
        auto* curve = serialization::Create<presentation::MassCurve>(static_cast<domain::Object*>(&settings));
        curve->SetName("Road curve");
        curve->SetProperty("groundZeroLocation", sample.road);
        curve->SetMaterialFactor(*sample.rock, 1.0);
        auto* report = serialization::Create<presentation::Report>(static_cast<domain::Object*>(&settings));
        report->SetName("Quantities");
        report->SetProperty("columns", presentation::Report::Columns {"name", "quantity"});
        report->SetAggregate("quantity", presentation::Report::SUM);
        report->SetProperty("filter", filter);
        extras = {excavator, truck, filter, curve, report};
    });
    // The project's own settings are not imported: the target shares them.
    EditTarget([&] {
        Target().GetProperty("lengthUnit")->SetValue(std::any(std::string("m")));
        Target().GetProperty("startTime")->SetValue(std::any(Source().startTime()));
    });
    // Taken after the settings edit, so that undoing the import alone leads back to exactly this
    // text.
    const std::string before = m_target->Save();
    std::vector<const domain::Object*> imported;
    ImportSource({}, [&](OstrelProjectImporter& importer) {
        for (const domain::Object* object : importer.GetObjects()) {
            EXPECT_NE(importer.GetImported(*object), nullptr) << object->GetClassName() << " " << object->name();
            // These are source objects. They are kept for use after the callback, when the
            // importer is no longer at hand.
            imported.push_back(object);
        }
    });
    const std::vector<std::string> sourceIds = FixedIds(Source());
    const std::vector<std::string> targetIds = FixedIds(Target());
    std::vector<std::pair<std::string, std::string>> sourceToCommon;
    std::vector<std::pair<std::string, std::string>> targetToCommon;
    for (std::size_t i = 0; i < sourceIds.size(); ++i) {
        // The root location is second in both lists, so its two different ids both become
        // "fixed-1".
        sourceToCommon.emplace_back(sourceIds[i], "fixed-" + std::to_string(i));
        targetToCommon.emplace_back(targetIds[i], "fixed-" + std::to_string(i));
    }
    const std::string sourceXml = m_source->Save();
    const std::string targetXml = m_target->Save();
    for (const domain::Object* object : imported) {
        // One id finds the element in both files, so an imported object must also have kept the id
        // of its source.
        EXPECT_EQ(ComparableElement(targetXml, object->GetObjectId(), targetToCommon),
            ComparableElement(sourceXml, object->GetObjectId(), sourceToCommon))
            << object->GetClassName() << " " << object->name();
    }
    for (const domain::Object* object : extras) {
        // An object the importer left out would never reach the loop above, so the extras are
        // looked up by address to show they were really compared.
        EXPECT_NE(std::find(imported.begin(), imported.end(), object), imported.end()) << object->name();
    }
    ASSERT_EQ(Target().GetDependencies().size(), 1u);
    // A single call has to remove all imported objects and links.
    m_target->Undo();
    EXPECT_EQ(m_target->Save(), before);
}

} // namespace
} // namespace hl::importexport
