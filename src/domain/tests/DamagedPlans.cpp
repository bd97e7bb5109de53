/*
 * Makes the damaged plans by saving one full plan and editing copies of its XML text, with the
 * text the refusal must contain beside each, or an empty one where the plan must open repaired.
 * The edits work on one object's element at a time and rely on the exact layout of the saved text,
 * its indents included. Ids in the edits and in the expected errors are read from the live
 * objects, so the document has to exist until the list is built.
 */
#include "DamagedPlans.h"

#include "FullPlan.h"

#include "serialization/StringConversion.h"

#include <boost/uuid/uuid.hpp>

#include <stdexcept>

namespace hl::domain::test {

namespace {

// Gives the id in the form the edits look for inside the saved text and the errors quote.
std::string IdText(const serialization::StateObject* object)
{
    return serialization::FormatUuid(object->GetObjectId());
}

// Replaces every occurrence of the text inside the object's element.
std::string ReplaceInObject(
    const std::string& xml, const serialization::StateObject* object, const std::string& from, const std::string& to)
{
    return EditObject(xml, object->GetObjectId(), [&](std::string element) {
        std::size_t at = element.find(from);
        if (at == std::string::npos) {
            // Without this an edit that finds nothing would return the undamaged plan, and the
            // test would fail far from the cause.
            throw std::runtime_error("no " + from + " in the element of " + IdText(object));
        }
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text cannot loop for ever.
        for (; at != std::string::npos; at = element.find(from, at + to.size())) {
            element.replace(at, from.size(), to);
        }
        return element;
    });
}

// The text of a container field of the object, from its open tag to its
// close tag, as ReplaceField takes it.
std::string ContainerFieldText(const std::string& xml, const serialization::StateObject* object, const std::string& field)
{
    // EditObject serves only to find the element here: the lambda copies the field into this
    // string and hands the element back unchanged, and the edited result is dropped.
    std::string text;
    EditObject(xml, object->GetObjectId(), [&](const std::string& element) {
        // The line break and four spaces tie the match to the object's own fields, not to deeper
        // ones. The space after the name keeps spans0 from matching a longer name that begins the
        // same way.
        const std::string open = "\n    <" + field + " ";
        const std::string close = "\n    </" + field + ">";
        const std::size_t begin = element.find(open);
        const std::size_t end = element.find(close, begin);
        if (begin == std::string::npos || end == std::string::npos) {
            throw std::runtime_error("no container " + field + " in the element of " + IdText(object));
        }
        // The 5 skips the line break and the four spaces, and the close tag is kept. With begin
        // 100, end 180 and the 14 characters of the close text for spans0, it copies 89
        // characters, from 105 up to 194.
        text = element.substr(begin + 5, end + close.size() - begin - 5);
        return element;
    });
    return text;
}

// The error for a reference that names no object. The class name is given by the caller, as the
// message spells it.
std::string Damaged(const serialization::StateObject* object, const std::string& className, const std::string& field)
{
    return "The file is damaged: " + className + " " + IdText(object) + " field " + field + " names no object.";
}

// The error for an object that fails its checks. The rule is either the text of the failed
// condition or a code such as DATE_OUT_OF_RANGE, and has to match to the letter.
std::string BrokenRule(const serialization::StateObject* object, const std::string& className, const std::string& rule)
{
    return "The file is damaged: " + className + " " + IdText(object) + " breaks the rule: " + rule + ".";
}

// The object's creationTime or modificationTime attribute set to the text.
std::string SetTimeAttribute(
    const std::string& xml, const serialization::StateObject* object, const std::string& attribute, const std::string& text)
{
    return EditObject(xml, object->GetObjectId(), [&](std::string element) {
        // Moves to the first character of the value: past the name, the equals sign and the quote.
        // For creationTime that is 12 plus 2 characters behind the match.
        const std::size_t begin = element.find(attribute + "=\"") + attribute.size() + 2;
        // Replaces up to the next quote, so the old and new values may differ in length.
        element.replace(begin, element.find('"', begin) - begin, text);
        return element;
    });
}

// The one-line date field of the object set to the text.
std::string SetDateField(
    const std::string& xml, const serialization::StateObject* object, const std::string& field, const std::string& text)
{
    // Rewrites the whole field with its type. The text is not checked, so a date outside the
    // horizon can be written.
    return EditObject(xml, object->GetObjectId(), [&](const std::string& element) {
        return ReplaceField(element, field, "<" + field + " type=\"date\">" + text + "</" + field + ">");
    });
}

} // namespace

// Takes the id as text, so it can name an object that does not exist or be the id of zeros. Only
// this side of the link changes: an object that lists this one still does so.
std::string PointReferenceField(
    const std::string& xml, const serialization::StateObject& object, const std::string& field, const std::string& id)
{
    return EditObject(xml, object.GetObjectId(), [&](const std::string& element) {
        return ReplaceField(element, field, "<" + field + " type=\"uuid\">" + id + "</" + field + ">");
    });
}

std::string SaveFullPlan()
{
    return MakeFullPlanDocument()->Save();
}

std::vector<DamagedPlan> MakeDamagedPlans()
{
    // Holds pointers into the document made next, which therefore has to stay alive through the
    // whole function.
    FullPlan plan;
    const std::unique_ptr<Document> document = MakeFullPlanDocument(&plan);
    const std::string xml = document->Save();
    const Project& project = document->GetProject();
    const SampleProject& sample = plan.sample;

    // The null calendar's week given the work calendar's day spans: it is no
    // 24-hour week any more.
    const std::string workSpans = ContainerFieldText(xml, sample.workCalendar, "spans0");
    // This text is used twice below. Alone it must open repaired; together with a lost task
    // calendar the plan must still be refused for that calendar.
    const std::string mergedNullSpans = EditObject(xml, project.nullCalendar()->GetObjectId(),
        [&](const std::string& element) { return ReplaceField(element, "spans0", workSpans); });

    // Every entry edits its own copy of the text, so no damage carries over to the next. The
    // material source and the children out of place give only the beginning of their error, which
    // is enough because the test looks for a part of the message. A null calendar reference of
    // zeros is refused just like one to an unknown object, while the dependency's lost calendar is
    // repaired.
    return {
        {"group member", ReplaceInObject(xml, plan.group, IdText(plan.crew), UnknownObjectId),
            Damaged(plan.group, "Resource", "resourceUnits")},
        {"root location", PointReferenceField(xml, project, "rootLocation", UnknownObjectId),
            Damaged(&project, "Project", "rootLocation")},
        {"task calendar and null calendar spans", PointReferenceField(mergedNullSpans, *sample.cutTask, "calendar", UnknownObjectId),
            Damaged(sample.cutTask, "Task", "calendar")},
        {"task calendar", PointReferenceField(xml, *sample.cutTask, "calendar", UnknownObjectId),
            Damaged(sample.cutTask, "Task", "calendar")},
        {"material source", ReplaceInObject(xml, sample.fill, IdText(sample.rock), UnknownObjectId),
            "The file is damaged: Material " + IdText(sample.fill) + " field "},
        {"parent", PointReferenceField(xml, *sample.cutTask, "parent", UnknownObjectId), Damaged(sample.cutTask, "Task", "parent")},
        {"children entry", ReplaceInObject(xml, sample.road, IdText(sample.sectionA), UnknownObjectId),
            Damaged(sample.road, "Location", "children")},
        {"one-sided successors",
            EditObject(xml, sample.cutTask->GetObjectId(),
                [](const std::string& element) {
                    // Empties the list on the cut task only. The dependency itself stays in the
                    // file, so it is no longer listed at both of its ends.
                    return ReplaceField(element, "successors", "<successors type=\"container\"></successors>");
                }),
            "The file is damaged: hl::domain::Dependency " + IdText(plan.link) + " is not listed by both of its tasks."},
        {"children out of place",
            ReplaceInObject(xml, sample.road, IdText(sample.sectionA), IdText(plan.network.sideRoad)),
            "The file is damaged: "},
        {"null calendar", PointReferenceField(xml, project, "nullCalendar", UnknownObjectId),
            Damaged(&project, "Project", "nullCalendar")},
        {"null calendar is none", PointReferenceField(xml, project, "nullCalendar", "00000000-0000-0000-0000-000000000000"),
            Damaged(&project, "Project", "nullCalendar")},
        // A start far beyond the horizon is read as its last second, which
        // leaves the fill task's start after its finish.
        {"task start beyond the horizon", SetDateField(xml, sample.fillTask, "startTime", "6315-03-02T07:00:00"),
            BrokenRule(sample.fillTask, "Task", "calendar()->GetWorkTimeBetween(startTime(), finishTime()) == duration()")},
        // An object's own times outside the years the plan can hold.
        {"modification time beyond the horizon",
            SetTimeAttribute(xml, sample.sectionA, "modificationTime", "2100-05-01T08:00:00"),
            BrokenRule(sample.sectionA, "Location", "DATE_OUT_OF_RANGE")},
        {"creation time before the horizon", SetTimeAttribute(xml, sample.sectionA, "creationTime", "1999-05-01T08:00:00"),
            BrokenRule(sample.sectionA, "Location", "DATE_OUT_OF_RANGE")},
        // Repaired: the Parts say what a missing reference of these becomes.
        {"dependency calendar", PointReferenceField(xml, *plan.link, "calendar", UnknownObjectId), ""},
        {"null calendar spans", mergedNullSpans, ""},
        {"haul without route",
            EditObject(xml, plan.haul->GetObjectId(),
                [](const std::string& element) {
                    // An empty container, not a missing field. The plan opens without the haul, so
                    // no error is expected.
                    return ReplaceField(element, "route", "<route type=\"container\"></route>");
                }),
            ""},
    };
}

} // namespace hl::domain::test
