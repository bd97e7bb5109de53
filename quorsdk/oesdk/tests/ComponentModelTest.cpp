// Live machine models: components with their interfaces, data items reached
// by dotted paths, and the records of the live-model events.
#include "JsonTestSupport.h"

#include "vr2/mfkInterfaces.h"
#include "vr2/mfkLiveRecords.h"
#include "vr2/mfkRenderAssetsInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace oesdk_test {

using namespace jov::cloud;
using namespace jov::cloud::vr2;

namespace {

// The parsed document ends with this function while the component lives on, so tests that use the
// result also rely on values that do not point into the document.
mfkComponentEntry ReadComponentForTest(const std::string& text)
{
    const auto document = ParseJsonOrFail(text);
    mfkComponentEntry component;
    EXPECT_TRUE(component.Read(document));
    return component;
}

std::string ValueText(const json::Value* value)
{
    if (!value)
        return "<none>";
    // Each UTF-16 unit is narrowed to one char, which keeps ASCII texts intact.
    if (value->IsString())
        return std::string(value->GetString(), value->GetString() + value->GetStringLength());
    if (value->IsNumber())
        return std::to_string(value->GetDouble());
    return "<other>";
}

// Shared by most tests below, whose counts depend on it: eight interface entries, of which six are
// kept. It holds a nested node, a "nodes" member that is no list, a repeated id, a numeric id, an
// element that is no object and an interface without "oem". Changing an entry here means checking
// those counts again.
const char* const ComponentText = R"({
  "description": "excavator", "uuid": "c1",
  "interfaces": [
    {"name": "transform", "oem": "oem",
     "local_position": {"id": "pos", "x": 1.5, "easting": 100},
     "local_rotation": {"id": "rot", "yaw": 0.25}},
    {"name": "nodes", "oem": "oem", "nodes": [
      {"id": "boom", "rx": 0.1, "nodes": [{"id": "stick", "tz": 2, "nodes": "not a list"}]}]},
    {"name": "measurements", "oem": "oem", "apply_measurements_b64": "AAE=",
     "measurements": [{"id": "m", "v": 1}, {"id": "m", "v": 2}, {"id": 7, "v": 3}, "skipped"]},
    {"name": "points_of_interest", "points": [{"id": "p", "v": 1}]},
    {"name": "unknown", "oem": "oem"},
    {"oem": "oem"},
    {"name": "attach", "oem": "oem", "local_node_ref": "a", "parent_component_index": 2, "parent_node_ref": "boom"},
    {"name": "replicate", "oem": "oem", "manifest": {"value_ref": "oem.transform.pos.x", "type": "float"}}
  ]})";

} // namespace

TEST(ComponentPaths, TokensAreSeparatedByRunsOfDots)
{
    struct PathCase
    {
        std::u16string path;
        std::array<std::u16string, 4> tokens;
    };
    // Leading, trailing and doubled dots yield no empty tokens. Tokens after the fourth are
    // dropped, and a path with fewer leaves the remaining places empty.
    const PathCase cases[] = {
        {u"oem.transform.id.x", {u"oem", u"transform", u"id", u"x"}},
        {u"..oem..transform..id..x", {u"oem", u"transform", u"id", u"x"}},
        {u"oem.transform.id", {u"oem", u"transform", u"id", u""}},
        {u"a.b.c.d.e.f", {u"a", u"b", u"c", u"d"}},
        {u"...", {u"", u"", u"", u""}},
        {u"", {u"", u"", u"", u""}},
        {u"a.b.", {u"a", u"b", u"", u""}},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(SplitMfkPath(c.path), c.tokens) << std::string(c.path.begin(), c.path.end());
}

TEST(ComponentModel, ValuesAreReachedByPathAndReplacedInPlace)
{
    mfkComponentEntry component = ReadComponentForTest(ComponentText);
    EXPECT_EQ(component.description, u"excavator");
    EXPECT_EQ(component.uuid, u"c1");
    EXPECT_EQ(component.interfaces.size(), 6u);   // unknown and nameless entries are skipped
    // Extra dots in a path make no difference to the lookup.
    EXPECT_EQ(ValueText(component.GetValue(u"..oem..transform..pos..x")), std::to_string(1.5));
    EXPECT_EQ(ValueText(component.GetValue(u"oem.transform.rot.yaw")), std::to_string(0.25));
    EXPECT_EQ(ValueText(component.GetValue(u"other.transform.pos.x")), "<none>");   // oem must match
    // "stick" is a child of "boom", yet its id alone reaches it: the path does not spell out the
    // nesting.
    EXPECT_EQ(ValueText(component.GetValue(u"oem.nodes.stick.tz")), std::to_string(2.0));
    // Because this "nodes" member is a text and not an array, it stays an ordinary value of the
    // item.
    EXPECT_EQ(ValueText(component.GetValue(u"oem.nodes.stick.nodes")), "not a list");

    // A document of its own serves as the new value; it is passed again below to paths that must
    // not take it.
    json::Document number;
    number.SetDouble(7.5);
    component.SetValue(u"oem.transform.pos.x", number);
    EXPECT_EQ(ValueText(component.GetValue(u"oem.transform.pos.x")), std::to_string(7.5));
    // A member the item lacks is not added, nor an item that is not there.
    component.SetValue(u"oem.transform.pos.y", number);
    // The item id does not exist here, unlike the line before, where only the member is missing.
    component.SetValue(u"oem.transform.nothing.x", number);
    EXPECT_EQ(ValueText(component.GetValue(u"oem.transform.pos.y")), "<none>");
    auto* transform = component.Interface<mfkTransformInterface>(u"transform");
    ASSERT_NE(transform, nullptr);
    // Asks the item itself, so a member added behind the path lookup would be noticed as well.
    EXPECT_EQ(transform->localPosition.count(u"y"), 0u);
    EXPECT_EQ(transform->localPosition.GetDouble(u"easting"), 100.0);

    // Copies share their interfaces.
    mfkComponentEntry copy = component;
    // The pointers are equal, so a change made to an interface through one component is seen
    // through the other.
    EXPECT_EQ(copy.interfaces.at(u"transform"), component.interfaces.at(u"transform"));
}

// std::vector moves its elements on growth only if their move constructor cannot throw, and
// otherwise copies them when it can; hence the check of the type trait.
TEST(ComponentModel, AMovedComponentHandsItsInterfacesOver)
{
    // A growing list of components moves its entries instead of copying
    // every interface map.
    EXPECT_TRUE(std::is_nothrow_move_constructible_v<mfkComponentEntry>);
    mfkComponentEntry component = ReadComponentForTest(ComponentText);
    const mfkInterfaceBase* transform = component.interfaces.at(u"transform").get();
    // Counted before the move as the reference value. Had the map been copied, the source would
    // still hold its pointers and the count would be one higher afterwards.
    const long owners = component.interfaces.at(u"transform").use_count();
    const mfkComponentEntry moved = std::move(component);
    EXPECT_EQ(moved.interfaces.at(u"transform").get(), transform);
    EXPECT_EQ(moved.interfaces.at(u"transform").use_count(), owners);
    EXPECT_EQ(ValueText(moved.GetValue(u"oem.transform.pos.x")), std::to_string(1.5));
}

TEST(ComponentModel, TheLastItemOfAnIdWinsAndNumericIdsAreUnreachable)
{
    const mfkComponentEntry component = ReadComponentForTest(ComponentText);
    // The items of id "m" carry 1 and then 2, so the path gives 2.
    EXPECT_EQ(ValueText(component.GetValue(u"oem.measurements.m.v")), std::to_string(2.0));
    // The id is the number 7, not the text "7"; the item is kept in the list but gets no entry to
    // be found by.
    EXPECT_EQ(ValueText(component.GetValue(u"oem.measurements.7.v")), "<none>");
    const auto* measurements = component.Interface<mfkMeasurementsInterface>(u"measurements");
    ASSERT_NE(measurements, nullptr);
    // Four elements are listed; both items of id "m" and the one with the numeric id stay.
    EXPECT_EQ(measurements->items.size(), 3u);   // the string element is skipped
    EXPECT_EQ(measurements->IndexSize(), 1u);    // "m" once, the numeric id not at all
    EXPECT_EQ(measurements->applyMeasurementsB64, u"AAE=");
}

TEST(ComponentModel, ItemsOfAnyIdOrderAreFoundAndTheLastOfAnIdWins)
{
    const char* const text = R"({"interfaces": [{"name": "measurements", "oem": "oem", "measurements": [
        {"id": "z", "v": 1}, {"id": "b", "v": 2}, {"id": "z", "v": 3}, {"id": "a", "v": 4}, {"id": "b", "v": 5},
        {"id": "c", "v": 6}]}]})";
    const mfkComponentEntry component = ReadComponentForTest(text);
    // "z" is given as 1 and then 3, "b" as 2 and then 5; the later values are expected although
    // other ids stand between them.
    const std::pair<const char16_t*, double> expected[] = {
        {u"oem.measurements.a.v", 4}, {u"oem.measurements.b.v", 5}, {u"oem.measurements.c.v", 6},
        {u"oem.measurements.z.v", 3}};
    for (const auto& [path, value] : expected)
        EXPECT_EQ(ValueText(component.GetValue(path)), std::to_string(value));
    // "y" falls between "c" and "z" in order, so a search that stops at the nearest id must still
    // refuse it.
    EXPECT_EQ(ValueText(component.GetValue(u"oem.measurements.y.v")), "<none>");
    const auto* measurements = component.Interface<mfkMeasurementsInterface>(u"measurements");
    ASSERT_NE(measurements, nullptr);
    // Six items share four different ids.
    EXPECT_EQ(measurements->IndexSize(), 4u);

    // An interface whose items are read on their own, its index never
    // ordered, answers the same.
    const auto document = ParseJsonOrFail(text);
    mfkMeasurementsInterface direct;
    // Reads the interface object directly, without the component that would otherwise read it.
    direct.Read(document[u"interfaces"][0]);
    // Asking for the size before the first lookup must already count each id once.
    EXPECT_EQ(direct.IndexSize(), 4u);
    EXPECT_EQ(ValueText(direct.GetValue(u"z", u"v")), std::to_string(3.0));
    EXPECT_EQ(ValueText(direct.GetValue(u"b", u"v")), std::to_string(5.0));
    EXPECT_EQ(ValueText(direct.GetValue(u"y", u"v")), "<none>");
}

TEST(ComponentModel, MembersInAnyOrderAreKeptOnceWithTheLastValueOfAName)
{
    // `members` is put into the JSON text of an item, `names` are the member names expected
    // afterwards, and `b` is the value expected to win.
    struct Case
    {
        const char* members;
        std::set<std::u16string> names;
        double b;
    };
    // The rows give the names in rising, falling and mixed order, with "b" repeated up to three
    // times. In the last row the id itself is repeated, and the item must be found under the later
    // one, "n".
    const Case cases[] = {
        {R"("id": "n", "a": 1, "b": 2, "c": 3)", {u"a", u"b", u"c", u"id"}, 2},
        {R"("id": "n", "c": 3, "b": 2, "a": 1)", {u"a", u"b", u"c", u"id"}, 2},
        {R"("id": "n", "b": 1, "a": 0, "b": 2)", {u"a", u"b", u"id"}, 2},
        {R"("b": 1, "id": "n", "b": 5, "z": 0, "b": 2)", {u"b", u"id", u"z"}, 2},
        {R"("id": "x", "b": 2, "id": "n")", {u"b", u"id"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // The same members are read once as a node and once as a measurement, with % marking where
        // they go, since both kinds of item must follow the same rule.
        for (const char* wrapper : {R"({"name": "nodes", "oem": "o", "nodes": [{%}]})",
                                    R"({"name": "measurements", "oem": "o", "measurements": [{%}]})"}) {
            std::string interface = wrapper;
            interface.replace(interface.find('%'), 1, c.members);
            const mfkComponentEntry component = ReadComponentForTest(R"({"interfaces": [)" + interface + "]}");
            // Points into the component, which lives to the end of this round of the loop.
            const mfkInterfaceData* item = nullptr;
            if (const auto* nodes = component.Interface<mfkNodesInterface>(u"nodes"))
                item = nodes->nodes.at(0).get();
            else if (const auto* measurements = component.Interface<mfkMeasurementsInterface>(u"measurements"))
                item = measurements->items.at(0).get();
            ASSERT_NE(item, nullptr);
            std::set<std::u16string> names;
            for (const auto& [name, value] : *item)
                names.insert(name);
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(item->GetDouble(u"b"), c.b);
            EXPECT_EQ(item->GetString(u"id"), u"n");
            // Each wrapper yields just one kind of interface, so finding a nodes interface decides
            // the path.
            const std::u16string path = component.Interface<mfkNodesInterface>(u"nodes") ? u"o.nodes.n.b"
                                                                                           : u"o.measurements.n.b";
            EXPECT_EQ(ValueText(component.GetValue(path)), std::to_string(c.b));
        }
    }
}

TEST(ComponentModel, ItemsAreReachedUnderTheOemAndNameTheyWereReadWith)
{
    mfkComponentEntry component = ReadComponentForTest(ComponentText);
    auto* transform = component.Interface<mfkTransformInterface>(u"transform");
    ASSERT_NE(transform, nullptr);
    // Changes the public field after reading, while the items were indexed under "oem". The new
    // name then finds nothing as the index does not know it, and the old one finds nothing as the
    // interface no longer bears it.
    transform->oem = u"other";
    EXPECT_EQ(ValueText(component.GetValue(u"other.transform.pos.x")), "<none>");
    EXPECT_EQ(ValueText(component.GetValue(u"oem.transform.pos.x")), "<none>");
    // Putting the name back makes the items reachable again, so the mismatch had removed nothing.
    transform->oem = u"oem";
    EXPECT_EQ(ValueText(component.GetValue(u"oem.transform.pos.x")), std::to_string(1.5));
    EXPECT_EQ(ValueText(component.GetValue(u"oem.transform.rot.yaw")), std::to_string(0.25));
}

TEST(ComponentModel, AnInterfaceWithoutOemIsUnreachable)
{
    const mfkComponentEntry component = ReadComponentForTest(ComponentText);
    const auto* points = component.Interface<mfkPointsOfInterestInterface>(u"points_of_interest");
    ASSERT_NE(points, nullptr);
    // The point is read and can be used through the interface, although no path leads to it.
    EXPECT_EQ(points->items.size(), 1u);
    EXPECT_EQ(points->IndexSize(), 0u);
    EXPECT_EQ(ValueText(component.GetValue(u"points_of_interest.p.v")), "<none>");
    // A leading dot does not stand for an empty oem: it is skipped, and "points_of_interest" is
    // taken as the first token again.
    EXPECT_EQ(ValueText(component.GetValue(u".points_of_interest.p.v")), "<none>");
}

TEST(ComponentModel, InterfacesReadTheirOwnMembers)
{
    const mfkComponentEntry component = ReadComponentForTest(ComponentText);
    const auto* nodes = component.Interface<mfkNodesInterface>(u"nodes");
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->nodes.size(), 1u);
    ASSERT_EQ(nodes->nodes[0]->children.size(), 1u);
    EXPECT_EQ(nodes->nodes[0]->count(u"nodes"), 0u);   // an array becomes the children
    // The lookup by id gives the very node in the tree, not a copy of it.
    EXPECT_EQ(nodes->FindNode(u"stick"), nodes->nodes[0]->children[0].get());
    // "boom" has an "rx" of 0.1, but reading leaves the matrix at identity; the rotation stays a
    // plain member.
    EXPECT_EQ(nodes->nodes[0]->matrix, mfkInterfaceNode::Identity);

    const auto* attach = component.Interface<mfkAttachInterface>(u"attach");
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->localNodeRef, u"a");
    EXPECT_EQ(attach->parentComponentIndex, 2);
    EXPECT_EQ(attach->parentNodeRef, u"boom");

    const auto* replicate = component.Interface<mfkReplicateInterface>(u"replicate");
    ASSERT_NE(replicate, nullptr);
    ASSERT_EQ(replicate->manifest.size(), 1u);   // one object gives one entry
    EXPECT_EQ(replicate->manifest[0].valueRef, u"oem.transform.pos.x");
    EXPECT_EQ(replicate->manifest[0].type, u"float");
}

TEST(ComponentModel, ValuesOfAnyNumberOfItemsKeepTheirPlaceAndOutliveTheirComponent)
{
    // Values are stored in blocks sized by what a reader expects; every
    // count around the block sizes must give each value its own place.
    for (const int count : {1, 2, 3, 4, 5, 8, 9, 17, 40, 300}) {
        SCOPED_TRACE(count);
        // Half the nodes are siblings, the other half one chain of children
        // beside them, so that children are read as well.
        std::string chain;
        // Runs from the last index down, each node wrapping the chain built so far as its
        // children. For a count of 5 it makes n4, then n3 around it, then n2 around both, and
        // leaves n0 and n1 to the siblings.
        for (int i = count - 1; i >= count / 2; --i)
            chain = R"({"id": "n)" + std::to_string(i) + R"(", "v": )" + std::to_string(i) +
                    R"(, "s": "a text of node )" + std::to_string(i) + "\"" +
                    (chain.empty() ? std::string() : ", \"nodes\": [" + chain + "]") + "}";
        std::string nodes;
        for (int i = 0; i < count / 2; ++i)
            nodes += R"({"id": "n)" + std::to_string(i) + R"(", "v": )" + std::to_string(i) +
                     R"(, "s": "a text of node )" + std::to_string(i) + "\"},";
        // Each sibling ends with a comma, which is valid JSON only because a chain follows; for a
        // count of 1 there are no siblings and the chain is n0 alone.
        nodes += chain;
        // The transform is read after the nodes so that its values can show whether writing to the
        // nodes spills over.
        mfkComponentEntry component = ReadComponentForTest(
            R"({"interfaces": [{"name": "nodes", "oem": "o", "nodes": [)" + nodes +
            R"(]}, {"name": "transform", "oem": "o", "local_position": {"id": "p", "x": 1, "y": 2}}]})");

        // Collects addresses: two values that shared a place would make the set smaller than the
        // number of values read.
        std::set<const json::Value*> places;
        const auto nodePath = [](int i) {
            const std::string digits = std::to_string(i);
            return u"o.nodes.n" + std::u16string(digits.begin(), digits.end());
        };
        for (int i = 0; i < count; ++i) {
            const std::u16string path = nodePath(i);
            const json::Value* value = component.GetValue(path + u".v");
            const json::Value* text = component.GetValue(path + u".s");
            ASSERT_NE(value, nullptr) << i;
            ASSERT_NE(text, nullptr) << i;
            EXPECT_EQ(ValueText(value), std::to_string(double(i)));
            EXPECT_EQ(ValueText(text), "a text of node " + std::to_string(i));
            places.insert(value);
            places.insert(text);
        }
        // Two values, "v" and "s", were taken from every node.
        EXPECT_EQ(places.size(), 2u * count);

        // Replacing values moves none of them.
        const json::Value* first = component.GetValue(u"o.nodes.n0.v");
        json::Document number;
        number.SetDouble(-1);
        for (int i = 0; i < count; ++i)
            component.SetValue(nodePath(i) + u".v", number);
        // The same address as before shows that the value was overwritten where it stood, so
        // pointers handed out earlier still point at it.
        EXPECT_EQ(component.GetValue(u"o.nodes.n0.v"), first);
        // The neighbouring interface still has its own value after all the writes.
        EXPECT_EQ(ValueText(component.GetValue(u"o.transform.p.y")), std::to_string(2.0));

        // A value held outlives the component that read it.
        const auto* interface = component.Interface<mfkNodesInterface>(u"nodes");
        ASSERT_NE(interface, nullptr);
        // Takes a share in the value, not just its address, before the component is emptied.
        const mfkValuePtr held = interface->FindNode(u"n0")->at(u"s");
        // Drops the component's hold on its interfaces; `interface` must not be used from here on.
        component = mfkComponentEntry();
        EXPECT_EQ(ValueText(held.get()), "a text of node 0");
    }
}

TEST(ComponentModel, TheSecondInterfaceOfANameReplacesTheFirst)
{
    const mfkComponentEntry component = ReadComponentForTest(R"({"interfaces": [
        {"name": "transform", "oem": "a", "local_position": {"id": "p", "x": 1}},
        {"name": "transform", "oem": "b", "local_position": {"id": "p", "x": 2}}]})");
    // The whole first interface is gone, not merged: its oem leads nowhere even though the item id
    // is the same.
    EXPECT_EQ(ValueText(component.GetValue(u"a.transform.p.x")), "<none>");
    EXPECT_EQ(ValueText(component.GetValue(u"b.transform.p.x")), std::to_string(2.0));
    const mfkComponentEntry noAttach = ReadComponentForTest(R"({"interfaces": [{"name": "attach", "oem": "a"}]})");
    // Without the member the index is -1, which keeps "no parent given" apart from the component
    // at index 0.
    EXPECT_EQ(noAttach.Interface<mfkAttachInterface>(u"attach")->parentComponentIndex, -1);
}

// A configuration holding the component of ComponentText `count` times.
std::optional<mfkConfigurationData> ReadConfigurationForTest(int count)
{
    std::string components;
    for (int i = 0; i < count; ++i)
        components += (i ? "," : "") + std::string(ComponentText);
    // The document is local, so the configuration that is returned has to stand without it.
    const auto document = ParseJsonOrFail(R"({"components": [)" + components + "]}");
    std::optional<mfkConfigurationData> configuration;
    EXPECT_TRUE(mfkConfigurationData::Read(&document, configuration));
    return configuration;
}

TEST(ComponentModel, AConfigurationsComponentsReadAsAComponentReadAlone)
{
    const mfkComponentEntry alone = ReadComponentForTest(ComponentText);
    const auto configuration = ReadConfigurationForTest(3);
    ASSERT_TRUE(configuration);
    ASSERT_EQ(configuration->components.size(), 3u);
    const char16_t* const paths[] = {u"oem.transform.pos.x",   u"oem.transform.pos.easting", u"oem.transform.rot.yaw",
                                     u"oem.nodes.boom.rx",     u"oem.nodes.stick.tz",        u"oem.nodes.stick.nodes",
                                     u"oem.measurements.m.v",  u"oem.measurements.7.v",      u"points_of_interest.p.v",
                                     u"oem.transform.pos.y",   u"other.transform.pos.x"};
    for (const mfkComponentEntry& component : configuration->components) {
        EXPECT_EQ(component.uuid, alone.uuid);
        ASSERT_EQ(component.interfaces.size(), alone.interfaces.size());
        // Walks both maps in step, which the size check above makes possible without running past
        // the end of the second.
        for (auto a = component.interfaces.begin(), b = alone.interfaces.begin(); a != component.interfaces.end();
             ++a, ++b)
            EXPECT_EQ(a->first, b->first);
        for (const char16_t* path : paths)
            EXPECT_EQ(ValueText(component.GetValue(path)), ValueText(alone.GetValue(path)))
                << std::string(path, path + std::char_traits<char16_t>::length(path));
        const auto* measurements = component.Interface<mfkMeasurementsInterface>(u"measurements");
        ASSERT_NE(measurements, nullptr);
        EXPECT_EQ(measurements->items.size(), 3u);
        EXPECT_EQ(measurements->IndexSize(), 1u);
        const auto* nodes = component.Interface<mfkNodesInterface>(u"nodes");
        ASSERT_NE(nodes, nullptr);
        EXPECT_EQ(nodes->FindNode(u"stick"), nodes->nodes.at(0)->children.at(0).get());
    }
    // Components of one configuration hold interfaces of their own.
    EXPECT_NE(configuration->components[0].interfaces.at(u"transform"),
              configuration->components[1].interfaces.at(u"transform"));
}

TEST(ComponentModel, PartsTakenFromAConfigurationOutliveItAndStayChangeable)
{
    auto configuration = ReadConfigurationForTest(2);
    ASSERT_TRUE(configuration);
    // This copy shares its interfaces with the first component, while the second one is moved out
    // whole, so both ways of taking a part are covered.
    mfkComponentEntry copy = configuration->components[0];
    mfkComponentEntry moved = std::move(configuration->components[1]);
    // The cast shares ownership, so `nodes` keeps the interface alive by itself.
    auto nodes = boost::dynamic_pointer_cast<mfkNodesInterface>(copy.interfaces.at(u"nodes"));
    ASSERT_TRUE(nodes);
    // Fetched while "stick" still hangs in its parent, before the children are taken away.
    const mfkValuePtr held = nodes->FindNode(u"stick")->at(u"tz");
    auto children = std::move(nodes->nodes.at(0)->children);
    // Everything checked from here on is kept alive only by the parts taken out above.
    configuration.reset();

    EXPECT_EQ(ValueText(held.get()), std::to_string(2.0));
    EXPECT_EQ(ValueText(copy.GetValue(u"oem.transform.pos.x")), std::to_string(1.5));
    EXPECT_EQ(ValueText(moved.GetValue(u"oem.measurements.m.v")), std::to_string(2.0));
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->GetDouble(u"tz"), 2.0);

    // What was read grows after the reading, on two threads at once, each
    // in its own items.
    auto* transform = moved.Interface<mfkTransformInterface>(u"transform");
    ASSERT_NE(transform, nullptr);
    std::atomic<int> started{0};
    const auto grow = [&](mfkInterfaceData& item, const std::u16string& prefix) {
        ++started;
        // Each thread waits until both have counted themselves in, so that the insertions really
        // overlap.
        while (started < 2) {
        }
        for (int i = 0; i < 20000; ++i) {
            const std::string digits = std::to_string(i);
            // Both threads store the same `held`, so shares in one value are taken from two
            // threads at once.
            item.emplace(prefix + std::u16string(digits.begin(), digits.end()), held);
        }
    };
    // The two threads work on different items of one interface; a single item is never changed by
    // both.
    std::thread other([&] { grow(transform->localRotation, u"r"); });
    grow(transform->localPosition, u"p");
    other.join();
    // "id", "x" and "easting" were read, and 20000 members were added.
    EXPECT_EQ(transform->localPosition.size(), 20003u);
    // Only "id" and "yaw" were there before.
    EXPECT_EQ(transform->localRotation.size(), 20002u);
    EXPECT_EQ(transform->localPosition.GetDouble(u"x"), 1.5);
    // Every added member refers to the value of "tz" held above, which is 2.
    EXPECT_EQ(transform->localPosition.GetDouble(u"p0"), 2.0);
    EXPECT_EQ(transform->localRotation.GetDouble(u"r19999"), 2.0);
    moved.interfaces.erase(u"attach");
    // Six interfaces were read and "attach" was removed.
    EXPECT_EQ(moved.interfaces.size(), 5u);
    children.push_back(children[0]);
    EXPECT_EQ(children.size(), 2u);
}

TEST(LiveModelRecords, ConfigurationsAssetsStatesAndReplicateEvents)
{
    std::optional<mfkConfigurationData> configuration;
    // A lone object in place of the array counts as a list of one.
    const auto single = ParseJsonOrFail(R"({"components": {"uuid": "only"}, "resource_type": "machine"})");
    EXPECT_TRUE(mfkConfigurationData::Read(&single, configuration));
    ASSERT_TRUE(configuration);
    ASSERT_EQ(configuration->components.size(), 1u);
    EXPECT_EQ(configuration->components[0].uuid, u"only");
    EXPECT_EQ(configuration->resourceType, u"machine");
    const auto null = ParseJsonOrFail("null");
    // The variable still holds the configuration read before, so this shows that null clears it.
    mfkConfigurationData::Read(&null, configuration);
    EXPECT_FALSE(configuration);

    std::optional<VrAssetData> asset;
    const auto stringTrusted = ParseJsonOrFail(R"({"asset_urn": "u", "trusted": "yes"})");
    VrAssetData::Read(&stringTrusted, asset);
    ASSERT_TRUE(asset);
    // A text is not taken as a truth value: the member stays unset, which is different from false.
    EXPECT_FALSE(asset->trusted);
    const auto falseTrusted = ParseJsonOrFail(R"({"trusted": false, "finger_print": "f"})");
    VrAssetData::Read(&falseTrusted, asset);
    // The first condition asks whether the flag is present, and the next line reads its value;
    // testing `trusted` alone would not tell false from missing.
    ASSERT_TRUE(asset && asset->trusted);
    EXPECT_FALSE(*asset->trusted);
    EXPECT_EQ(asset->fingerPrint, u"f");

    std::optional<VrStateData> state;
    const auto stateText = ParseJsonOrFail(R"({"ns": "quorvane.task", "state": "rev", "value": "3"})");
    VrStateData::Read(&stateText, state);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->value, u"3");

    mfkReplicateEvent event;
    EXPECT_TRUE(event.Read(ParseJsonOrFail(R"({"ac_uuid": "a", "data": {"manifest": ["AAE=", 5]}})")));
    // The number 5 becomes an empty text instead of being left out, so the entries keep their
    // positions.
    EXPECT_EQ(event.manifest, (std::vector<std::u16string>{u"AAE=", u""}));
    EXPECT_TRUE(event.Read(ParseJsonOrFail(R"({"ac_uuid": "a", "data": {"manifest": {"x": "AAE="}}})")));
    // An object is not accepted as a list here, and the two entries of the previous reading are
    // gone, so the event can be read into again.
    EXPECT_TRUE(event.manifest.empty());
}

} // namespace oesdk_test
