// The live model of a site: web-socket events turned into resource
// configurations, asset states, positions and node poses, and the lookup of
// render assets in them.
#include "Veyra2TestSupport.h"
#include "WssLoopbackServer.h"
#include "vr2/AssetResourceCache.h"
#include "vr2/RenderAsset.h"
#include "vr2/VR2Notifications.h"
#include "vr2/mfkLiveRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::AssetPosition;
using jov::cloud::vr2::AssetState;

// Stands in for either kind of subscriber: both interfaces used here take OnNotification with a
// key. Each key is kept in order of arrival, duplicates included, so a test can check how often an
// event was announced as well as for what.
template <class Notification>
class LiveKeyRecorder : public Notification
{
public:
    void OnNotification(const std::u16string& key) override
    {
        std::lock_guard lock(m_mutex);
        keys.push_back(key);
        // The key is stored before the throw, so a failing subscriber's call still shows in
        // Keys().
        if (throwing)
            throw std::runtime_error("subscriber failed");
    }
    // Hands out a copy made under the lock, so the caller can compare it while further
    // notifications come in.
    std::vector<std::u16string> Keys()
    {
        std::lock_guard lock(m_mutex);
        return keys;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        keys.clear();
    }
    bool throwing = false;

private:
    std::mutex m_mutex;
    std::vector<std::u16string> keys;
};

// Encodes the bytes of one component as a manifest entry. The buffer starts zeroed and is cut at
// its first zero byte, which cannot belong to base64 text. The encoded size must leave at least
// one zero: without it find gives npos and resize throws.
std::string LiveBase64(const std::vector<std::uint8_t>& bytes)
{
    std::string text(jov::base64EncodedSize(bytes.size()), '\0');
    jov::base64Encode(bytes.data(), bytes.size(), text.data(), text.size());
    text.resize(text.find('\0'));
    return text;
}

// A machine of two components: the body with a transform, replicated values
// and a node tree, and a bucket attached to the body's "boom" node.
const char* const MachineConfiguration = R"({"type": "mfk::ResourceConfiguration", "ac_uuid": "ac-1", "data": {
  "components": [
    {"uuid": "body", "interfaces": [
      {"name": "transform", "oem": "o", "local_position": {"id": "pos", "easting": 0, "northing": 0, "elevation": 0},
       "local_rotation": {"id": "rot", "yaw": 0, "pitch": 0, "roll": 0}},
      {"name": "replicate", "oem": "o", "manifest": [
        {"value_ref": "o.transform.pos.easting", "type": "int16"},
        {"value_ref": "o.transform.pos.northing", "type": "float"},
        {"value_ref": "o.transform.pos.elevation", "type": "int8"},
        {"value_ref": "o.transform.rot.yaw", "type": "string"},
        {"value_ref": "o.transform.rot.pitch", "type": "double"}]},
      {"name": "nodes", "oem": "o", "nodes": [{"id": "boom", "tx": 1, "nodes": [{"id": "tip", "ty": 2}]}]},
      {"name": "render_assets", "oem": "o", "assets": [{"view": "3d", "shapes": []}]}]},
    {"uuid": "bucket", "interfaces": [
      {"name": "attach", "oem": "o", "parent_component_index": 0, "parent_node_ref": "boom"},
      {"name": "nodes", "oem": "o", "nodes": [{"id": "edge", "tz": 3}]},
      {"name": "render_assets", "oem": "o", "assets": [{"view": "3d", "shapes": [{"id": "s"}]}]}]},
    {"uuid": "stray", "interfaces": [
      {"name": "attach", "oem": "o", "parent_component_index": 9, "parent_node_ref": "boom"},
      {"name": "nodes", "oem": "o", "nodes": [{"id": "loose", "tx": 5}]},
      {"name": "render_assets", "oem": "o", "assets": [{"view": "plan", "shapes": []}]}]}
  ]}})";

// Hands event texts straight to the frame handler of Object(), so that most tests need no socket,
// and reads the outcome back through Sites(). Both recorders are subscribed before the first
// event, and time stands still unless a test moves liveNow.
class LiveModelHandlerTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        sdk->Subscribe(&infos);
        sdk->Subscribe(&transforms);
        // The clock reads liveNow at each call, so a test that adds to it changes the stamp of
        // later events without setting the clock again, and can compare stamps for equality.
        Object().SetLiveClock([this] { return liveNow.load(); });
    }

    // Opcode 1 is a web-socket text frame. The frame only points into `text`, which therefore has
    // to live until OnFrame returns.
    void Send(const std::string& text, int opcode = 1)
    {
        jov::cloud::vr2::CVeyra2Sites& sites = Object();
        ws::WebSocketFrame frame;
        frame.opcode = opcode;
        frame.data = reinterpret_cast<const std::uint8_t*>(text.data());
        frame.length = static_cast<std::int32_t>(text.size());
        sites.OnFrame(frame, true);
    }

    // The arguments go into the JSON unescaped, so they must not hold quotes or backslashes. The
    // uuid is made from the urn: "urn:d1" gives "u-urn:d1".
    void SendAsset(const std::string& acUuid, const std::string& type, const std::string& urn,
                   const std::string& name = "Digger")
    {
        Send(R"({"type": "veyra::Asset", "ac_uuid": ")" + acUuid + R"(", "data": {"asset_type": ")" + type +
             R"(", "asset_urn": ")" + urn + R"(", "name": ")" + name + R"(", "uuid": "u-)" + urn + R"("}})");
    }

    // Sends one manifest entry per component, in the order of the configuration's components. An
    // entry may be empty or no base64 at all, but it is not escaped.
    void SendReplicate(const std::string& acUuid, const std::vector<std::string>& manifest)
    {
        std::string list;
        // An empty `list` marks the first entry. This holds for empty entries too, as each adds
        // its two quotes: two of them give "","" with one comma.
        for (const std::string& entry : manifest)
            list += (list.empty() ? "\"" : ",\"") + entry + "\"";
        Send(R"({"type": "mfk::Replicate", "ac_uuid": ")" + acUuid + R"(", "data": {"manifest": [)" + list + "]}}");
    }

    // A missing state fails the test but does not stop it; the caller then gets a default
    // AssetState.
    AssetState State(const std::u16string& key)
    {
        AssetState state;
        EXPECT_TRUE(Sites().GetMachineState(key, state));
        return state;
    }

    LiveKeyRecorder<jov::cloud::vr2::IMachineInfoNotification> infos;
    LiveKeyRecorder<jov::cloud::vr2::IMachineTransformNotification> transforms;
    // Milliseconds. The events' `at` is compared with it directly.
    std::atomic<std::int64_t> liveNow{1700000000000};
};

// The urn is all that links the two asset events: seeing urn:m1 under ac-2 has to remove the
// configuration, the position and the state kept under ac-1.
TEST_F(LiveModelHandlerTest, AnAssetMovingToANewConfigurationLeavesNothingUnderTheOld)
{
    Send(MachineConfiguration);
    SendAsset("ac-1", "machine", "urn:m1");
    SendReplicate("ac-1", {LiveBase64({1, 0, 0, 0, 0, 0, 0})});
    AssetPosition position;
    // These two make sure that ac-1 really had a position and a configuration, or their absence
    // below would prove nothing.
    ASSERT_TRUE(Sites().GetMachineTransform(u"ac-1", position));
    ASSERT_TRUE(Object().GetResourceConfiguration(u"ac-1"));

    SendAsset("ac-2", "machine", "urn:m1");
    EXPECT_FALSE(Object().GetResourceConfiguration(u"ac-1"));
    EXPECT_FALSE(Sites().GetMachineTransform(u"ac-1", position));
    std::set<std::u16string> keys;
    Sites().GetMachineStates(keys);
    EXPECT_EQ(keys, (std::set<std::u16string>{u"ac-2"}));
    EXPECT_EQ(State(u"ac-2").urn, u"urn:m1");
    AssetState byDevice;
    // The lookup by urn has to follow the move as well; an index still pointing at ac-1 would find
    // no state.
    ASSERT_TRUE(Sites().GetDeviceMachineState(u"urn:m1", byDevice, 0));
    EXPECT_EQ(byDevice.name, u"Digger");
}

// A device's urn goes to secondDeviceKey and its name to deviceName, while `urn` is kept for
// machines. Replicated values depend on that, as they give no position without a machine urn.
TEST_F(LiveModelHandlerTest, ADeviceIsAnnouncedWithoutAMachineUrn)
{
    SendAsset("ac-d", "device", "urn:d1", "Tablet");
    EXPECT_EQ(infos.Keys(), (std::vector<std::u16string>{u"ac-d"}));
    const AssetState state = State(u"ac-d");
    EXPECT_TRUE(state.urn.empty());
    EXPECT_EQ(state.secondDeviceKey, u"urn:d1");
    EXPECT_EQ(state.deviceName, u"Tablet");
    EXPECT_EQ(state.deviceUuid, u"u-urn:d1");
    EXPECT_EQ(state.at, liveNow.load());

    // Another type, or none, says nothing of an unknown asset.
    infos.Clear();
    // The recorder was cleared just before, so an empty list means that neither event was
    // announced.
    SendAsset("ac-x", "trailer", "urn:t1");
    Send(R"({"type": "veyra::Asset", "ac_uuid": "ac-y", "data": {"asset_urn": "urn:y"}})");
    EXPECT_TRUE(infos.Keys().empty());
}

TEST_F(LiveModelHandlerTest, ReplicatedBytesAreReadByTypeAndBoundChecked)
{
    Send(MachineConfiguration);
    // Without a machine urn only the time moves.
    SendReplicate("ac-1", {LiveBase64({1, 0, 0, 0, 0x80, 0x3f, 0xfe})});
    // The configuration and seven good bytes are there, so the missing machine urn is the only
    // reason for the silence.
    EXPECT_TRUE(transforms.Keys().empty());
    SendAsset("ac-1", "machine", "urn:m1");

    // int16 from bytes 0-1 (-2), float from 2-5 (1.0), int8 from 6 (-3); the
    // "string" entry is skipped and the double needs 8 more bytes than there
    // are, so it sets nothing.
    liveNow += 1000;
    // Values are little-endian and packed without gaps: fe ff is 0xfffe, 00 00 80 3f is
    // 0x3f800000. After these seven bytes two remain, too few for the double. The empty second
    // entry and the third one must not disturb the first component.
    SendReplicate("ac-1", {LiveBase64({0xfe, 0xff, 0, 0, 0x80, 0x3f, 0xfd, 1, 2}), LiveBase64({}), "extra"});
    AssetPosition position;
    ASSERT_TRUE(Sites().GetMachineTransform(u"ac-1", position));
    EXPECT_DOUBLE_EQ(position.x, -2.0);
    EXPECT_DOUBLE_EQ(position.y, 1.0);
    EXPECT_DOUBLE_EQ(position.z, -3.0);
    // Pitch keeps the 0 of the configuration, since a value that would run past the end is not
    // read in part.
    EXPECT_DOUBLE_EQ(position.pitch, 0.0);
    EXPECT_EQ(position.coordinateType, u"local");
    EXPECT_EQ(position.urn, u"urn:m1");
    // The clock moved on by 1000 after the asset event, so this stamp can only come from the
    // replication.
    EXPECT_EQ(position.at, liveNow.load());
    // One key for the whole event, although its manifest has three entries; the earlier
    // replication without a urn added none.
    EXPECT_EQ(transforms.Keys(), (std::vector<std::u16string>{u"ac-1"}));

    // An undecodable entry skips its component only.
    SendReplicate("ac-1", {"!!not base64!!"});
    // The position from the previous replication survives a bad entry.
    ASSERT_TRUE(Sites().GetMachineTransform(u"ac-1", position));
    EXPECT_DOUBLE_EQ(position.x, -2.0);
}

TEST_F(LiveModelHandlerTest, NodesFollowThePoseAndAttachmentsOnlyInsideTheConfiguration)
{
    Send(MachineConfiguration);
    SendAsset("ac-1", "machine", "urn:m1");
    // Easting 10 at yaw 0 (north): the body's x axis points north.
    SendReplicate("ac-1", {LiveBase64({10, 0, 0, 0, 0, 0, 0}), LiveBase64({}), LiveBase64({})});
    const auto configuration = Object().GetResourceConfiguration(u"ac-1");
    // Both levels are checked with ASSERT because the lines below dereference them.
    ASSERT_TRUE(configuration && configuration->data);
    const auto& components = configuration->data->components;
    const auto* bodyNodes = components[0].Interface<jov::cloud::vr2::mfkNodesInterface>(u"nodes");
    const auto* boom = bodyNodes->FindNode(u"boom");
    const auto* tip = bodyNodes->FindNode(u"tip");
    // Elements 12, 13 and 14 hold the translation: east, north and up.
    EXPECT_NEAR(boom->matrix[12], 10.0, 1e-9);   // east
    EXPECT_NEAR(boom->matrix[13], 1.0, 1e-9);    // one along the body's x axis: north
    // With x pointing north, y points west. The tip's ty of 2 is added to the boom's pose, which
    // gives 10 - 2 = 8 east and leaves north at 1.
    EXPECT_NEAR(tip->matrix[12], 10.0 - 2.0, 1e-9);
    EXPECT_NEAR(tip->matrix[13], 1.0, 1e-9);
    const auto* edge = components[1].Interface<jov::cloud::vr2::mfkNodesInterface>(u"nodes")->FindNode(u"edge");
    // The bucket has no transform of its own. Its place comes from the body's boom node, and the
    // edge adds only its tz of 3.
    EXPECT_NEAR(edge->matrix[12], boom->matrix[12], 1e-9);
    EXPECT_NEAR(edge->matrix[13], boom->matrix[13], 1e-9);
    EXPECT_NEAR(edge->matrix[14], 3.0, 1e-9);
    // Component 9 does not exist: the stray part stays at the identity pose.
    const auto* loose = components[2].Interface<jov::cloud::vr2::mfkNodesInterface>(u"nodes")->FindNode(u"loose");
    // Had the stray part taken the body's pose, its tx of 5 would have gone north from easting 10.
    // It stays 5 along the unrotated x axis.
    EXPECT_NEAR(loose->matrix[12], 5.0, 1e-9);
    EXPECT_NEAR(loose->matrix[13], 0.0, 1e-9);
}

// Replaces a configuration before and after any reader holds it, then replicates. Lookups,
// replicated values and the position must all come from the third one, and the one still held must
// not change.
TEST_F(LiveModelHandlerTest, AConfigurationReplacedTwiceAnswersWithTheLastOnly)
{
    // Builds configurations that differ only in the node's id and tx. The manifest has a single
    // int16, so two bytes make a full replication.
    const auto configurationWith = [](const std::string& nodeId, int tx) {
        return R"({"type": "mfk::ResourceConfiguration", "ac_uuid": "ac-1", "data": {"components": [
            {"uuid": "body", "interfaces": [
              {"name": "transform", "oem": "o", "local_position": {"id": "pos", "easting": 0, "northing": 0}},
              {"name": "replicate", "oem": "o", "manifest": [{"value_ref": "o.transform.pos.easting", "type": "int16"}]},
              {"name": "nodes", "oem": "o", "nodes": [{"id": ")" +
               nodeId + R"(", "tx": )" + std::to_string(tx) + "}]}]}]}}";
    };
    Send(configurationWith("first", 1));
    // Keeps the first configuration in use while it is replaced, which the checks at the end rely
    // on.
    const auto first = Object().GetResourceConfiguration(u"ac-1");
    Send(configurationWith("second", 2));
    Send(configurationWith("third", 3));
    SendAsset("ac-1", "machine", "urn:m1");
    SendReplicate("ac-1", {LiveBase64({7, 0})});

    const auto configuration = Object().GetResourceConfiguration(u"ac-1");
    ASSERT_TRUE(configuration && configuration->data);
    ASSERT_EQ(configuration->data->components.size(), 1u);
    const auto& body = configuration->data->components[0];
    // A value is addressed as oem, interface name, id and field. The ids of the replaced nodes
    // must no longer resolve.
    EXPECT_FALSE(body.GetValue(u"o.nodes.first.tx"));
    EXPECT_FALSE(body.GetValue(u"o.nodes.second.tx"));
    ASSERT_TRUE(body.GetValue(u"o.nodes.third.tx"));
    EXPECT_EQ(body.GetValue(u"o.nodes.third.tx")->GetDouble(), 3.0);
    ASSERT_TRUE(body.GetValue(u"o.transform.pos.easting"));
    // Bytes 7 and 0 read as int16 give 7, written over the configured easting of 0.
    EXPECT_EQ(body.GetValue(u"o.transform.pos.easting")->GetDouble(), 7.0);
    AssetPosition position;
    ASSERT_TRUE(Sites().GetMachineTransform(u"ac-1", position));
    EXPECT_DOUBLE_EQ(position.x, 7.0);

    // The first configuration, still held, keeps its own values and got none
    // of the later ones.
    ASSERT_TRUE(first && first->data && first->data->components.size() == 1u);
    const auto& old = first->data->components[0];
    ASSERT_TRUE(old.GetValue(u"o.nodes.first.tx"));
    EXPECT_EQ(old.GetValue(u"o.nodes.first.tx")->GetDouble(), 1.0);
    // The replicated 7 went to the third configuration; this one keeps its configured 0.
    EXPECT_EQ(old.GetValue(u"o.transform.pos.easting")->GetDouble(), 0.0);
    EXPECT_FALSE(old.GetValue(u"o.nodes.third.tx"));
}

// Sends each task state key in turn and checks that it fills its own member and leaves the other
// text members alone. The state is not reset between cases, so later ones run with earlier members
// filled.
TEST_F(LiveModelHandlerTest, TaskStatesSetOneMemberEach)
{
    struct TaskStateCase
    {
        const char* key;
        const char* value;
        // A pointer to member lets one loop body check every row of the table.
        std::u16string AssetState::*member;
    };
    const TaskStateCase cases[] = {
        {"rev", "7", &AssetState::taskRev},           {"sequence", "s2", &AssetState::taskSequence},
        {"sequence_name", "Two", &AssetState::sequenceName}, {"id", "t1", &AssetState::taskId},
        {"name", "Cut", &AssetState::taskName},       {"surface_id", "sf", &AssetState::surfaceId},
        {"surface_name", "Top", &AssetState::surfaceName}, {"alignment_id", "al", &AssetState::alignmentId},
        {"alignment_name", "Main", &AssetState::alignmentName},
    };
    SendAsset("ac-1", "machine", "urn:m1");
    for (const TaskStateCase& c : cases) {
        SCOPED_TRACE(c.key);
        const AssetState before = State(u"ac-1");
        Send(std::string(R"({"type": "veyra::State", "ac_uuid": "ac-1", "data": {"ns": "quorvane.task", "state": ")") +
             c.key + R"(", "value": ")" + c.value + R"("}})");
        AssetState after = State(u"ac-1");
        // Widens the value character by character, which is right only for ASCII text.
        EXPECT_EQ(after.*c.member, std::u16string(c.value, c.value + std::strlen(c.value)));
        // Puts the one expected change back, so that the joined texts below differ if another task
        // member changed. In the "id" case, the 7, s2 and Two of the earlier rows stand in both
        // sums.
        after.*c.member = before.*c.member;
        after.at = before.at;
        EXPECT_EQ(after.taskRev + after.taskSequence + after.sequenceName + after.taskId + after.taskName +
                      after.surfaceId + after.surfaceName + after.alignmentId + after.alignmentName,
                  before.taskRev + before.taskSequence + before.sequenceName + before.taskId + before.taskName +
                      before.surfaceId + before.surfaceName + before.alignmentId + before.alignmentName);
    }
    // The order matters: "x" after 1.25 shows that an unreadable value resets the offset rather
    // than keeping the old one, and "2.5m" shows that a number with trailing text is not read as
    // 2.5.
    for (const auto& [value, offset] : {std::pair{"1.25", 1.25}, std::pair{"x", 0.0}, std::pair{"2.5m", 0.0}}) {
        Send(std::string(R"({"type": "veyra::State", "ac_uuid": "ac-1", "data": {"ns": "quorvane.task", )"
                         R"("state": "elevation_offset", "value": ")") + value + R"("}})");
        EXPECT_DOUBLE_EQ(State(u"ac-1").elevationOffset, offset) << value;
    }
}

// The event carries only a record's id; the display name has to be fetched from the selected site,
// hence the site and the route before the events.
TEST_F(LiveModelHandlerTest, ListStatesTakeTheRecordsDisplayName)
{
    ASSERT_TRUE(SelectSiteOne());
    server->Route("GET", "/rdm/v1/site/site-1/domain/veyra/head/bTE",
                  Json(200, R"({"_id":"m1","_type":"vr::material","_rev":"r","name":"Gravel"})"));
    SendAsset("ac-1", "machine", "urn:m1");
    Send(R"({"type": "veyra::State", "ac_uuid": "ac-1", "data": {"ns": "quorvane.rdm.list", "state": "material", "value": "m1"}})");
    Send(R"({"type": "veyra::State", "ac_uuid": "ac-1", "data": {"ns": "quorvane.rdm.list", "state": "operator", "value": "nobody"}})");
    const AssetState state = State(u"ac-1");
    EXPECT_EQ(state.materialUuid, u"m1");
    EXPECT_EQ(state.material, u"Gravel");
    // An id whose record yields no name is still stored, with the name left empty.
    EXPECT_EQ(state.operatorUuid, u"nobody");
    EXPECT_TRUE(state.operatorName.empty());
}

// OnFrame is called directly, so an exception leaving it would end this test at that very Send.
TEST_F(LiveModelHandlerTest, MalformedEventsAndFailingSubscribersDoNotEndTheReceiver)
{
    // Each text breaks at a different depth: no JSON, no object, a type that is not a string or
    // not known, data of the wrong kind, and wrong kinds inside manifest and interfaces.
    for (const char* text : {"not json", "[1,2]", R"({"type": 5})", R"({"type": "other"})",
                             R"({"type": "veyra::Asset", "data": "x"})", R"({"type": "veyra::State", "data": {"ns": 1}})",
                             R"({"type": "mfk::Replicate", "data": {"manifest": [1, null]}})",
                             R"({"type": "mfk::ResourceConfiguration", "data": {"components": [{"interfaces": [)"
                             R"({"name": "transform", "local_position": {"id": 1}}, {"name": 7}]}]}})"})
        Send(text);
    Send("{\"type\": \"veyra::Asset\"}", 9);   // a ping frame is no event
    infos.throwing = true;
    SendAsset("ac-1", "machine", "urn:m1");
    // The exception's own message ends up in the log line, which tells this drop from others.
    EXPECT_TRUE(ConnectionLogHas("live model: an event was dropped: subscriber failed"));
    infos.throwing = false;
    SendAsset("ac-2", "machine", "urn:m2");
    // ac-1 was recorded by the call that threw, and ac-2 shows that delivery goes on. The exact
    // list also shows that the malformed texts and the ping announced nothing.
    EXPECT_EQ(infos.Keys(), (std::vector<std::u16string>{u"ac-1", u"ac-2"}));
}

TEST_F(LiveModelHandlerTest, RenderAssetsComeWithTheirNodesAndOutliveTheirConfiguration)
{
    // Starts with one entry, so that finding it empty below shows the call cleared it.
    std::vector<jov::cloud::vr2::RenderAsset> assets{{}};
    std::vector<jov::cloud::vr2::RenderNode> nodes;
    Send(MachineConfiguration);
    EXPECT_FALSE(Sites().GetRenderAssets(u"ac-1", u"3d", assets, nodes));   // no state under the key yet
    EXPECT_TRUE(assets.empty());
    SendAsset("ac-1", "machine", "urn:m1");
    ASSERT_TRUE(Sites().GetRenderAssets(u"ac-1", u"3d", assets, nodes));
    // The body and the bucket each have a "3d" asset; the stray component's is for "plan" and does
    // not count.
    ASSERT_EQ(assets.size(), 2u);
    ASSERT_EQ(nodes.size(), 2u);
    // Nodes come in the order of the assets, each from the same component as its asset.
    EXPECT_TRUE(nodes[0].nodes && nodes[0].nodes->FindNode(u"boom"));
    EXPECT_TRUE(nodes[1].nodes && nodes[1].nodes->FindNode(u"edge"));
    // View names are matched with their case.
    EXPECT_FALSE(Sites().GetRenderAssets(u"ac-1", u"3D", assets, nodes));

    Send(R"({"type": "mfk::ResourceConfiguration", "ac_uuid": "ac-2", "data": {"components": [
        {"interfaces": [{"name": "render_assets", "oem": "o", "assets": [{"view": "3d", "shapes": []}]}]}]}})");
    SendAsset("ac-2", "machine", "urn:m2");
    std::vector<jov::cloud::vr2::RenderAsset> more;
    std::vector<jov::cloud::vr2::RenderNode> moreNodes{{}};
    ASSERT_TRUE(Sites().GetRenderAssets(u"ac-2", u"3d", more, moreNodes));
    ASSERT_EQ(moreNodes.size(), 2u);   // appended to what was there
    // A component without a nodes interface still adds an entry, with null `nodes`, so that the
    // entries keep step with the assets. Here the entry passed in shifts it to index 1.
    EXPECT_FALSE(moreNodes[1].nodes);

    // A new configuration replaces the tables' one; the assets handed out stay.
    Send(R"({"type": "mfk::ResourceConfiguration", "ac_uuid": "ac-1", "data": {"components": []}})");
    EXPECT_FALSE(Sites().GetRenderAssets(u"ac-1", u"3d", more, moreNodes));
    // The handed-out entry shares ownership of the node tree, which keeps it alive after the
    // configuration is replaced.
    EXPECT_TRUE(nodes[0].nodes->FindNode(u"tip"));
    EXPECT_EQ(assets[1].asset->shapes.size(), 1u);
}

// A state goes once it is more than 300000 ms old, five minutes: 300001 is dropped, 300000 stays,
// and a stamp 5000 ms in the future counts as fresh. Three stale keys in a row would reveal a
// sweep that skips the neighbour of an entry it erases.
TEST_F(LiveModelHandlerTest, StaleStatesGoAllInOneSweepAndFreshOnesStay)
{
    const std::int64_t now = liveNow.load();
    for (const auto& [key, age] : {std::pair{u"a", 300001}, std::pair{u"b", 400000}, std::pair{u"c", 999999},
                                   std::pair{u"edge", 300000}, std::pair{u"future", -5000}}) {
        AssetState state;
        state.at = now - age;
        // Stored directly rather than through events, because an event would stamp `at` itself.
        Object().StoreMachineState(key, state);
    }
    Object().ExpireMachines(now);
    std::set<std::u16string> keys;
    Sites().GetMachineStates(keys);
    EXPECT_EQ(keys, (std::set<std::u16string>{u"edge", u"future"}));

    // Events stamp states with the Unix clock the sweep reads.
    Object().SetLiveClock({});
    // With the test clock removed, the stamp must be in the sweep's unit: one in seconds would
    // look far older than five minutes and be dropped.
    SendAsset("ac-now", "machine", "urn:now");
    Object().ExpireMachines(jov::cloud::vr2::CVeyra2Sites::UnixNowMs());
    AssetState state;
    EXPECT_TRUE(Sites().GetMachineState(u"ac-now", state));
}

TEST_F(LiveModelHandlerTest, TheLiveModelSubscriptionReceivesEventsOverTheWebSocket)
{
    ASSERT_TRUE(SelectSiteOne());
    WssScript script;
    const std::string asset = R"({"type": "veyra::Asset", "ac_uuid": "ac-ws", "data": {"asset_type": "machine", "asset_urn": "urn:ws"}})";
    const std::string frames = MakeWsFrame(1, asset);
    // Cuts the single frame after ten bytes, so the receiver has to put it together from two
    // reads.
    script.pieces = {frames.substr(0, 10), frames.substr(10)};
    WssLoopbackServer wss(script);
    // Choosing the site subscribed already, through the REST server: start
    // again towards the web-socket server.
    EXPECT_TRUE(Sites().UnsubscribeLiveModel());
    jov::cloud::ServiceSettings routed = jov::cloud::ServiceSettings::Default();
    // Host and port as requested, then host and port to connect to: the URL keeps its name while
    // the connection goes to the loopback server. It has to be set before subscribing.
    routed.connectTo = {"eu-api.test:443:127.0.0.1:" + std::to_string(wss.Port())};
    jov::cloud::ServiceSettings::SetDefault(routed);
    ASSERT_TRUE(Sites().SubscribeLiveModel());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    AssetState state;
    // The event arrives in the background, so the state is polled for up to ten seconds. On
    // timeout `state` stays default and the urn check fails.
    while (!Sites().GetMachineState(u"ac-ws", state) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(state.urn, u"urn:ws");
    EXPECT_TRUE(Sites().SubscribeLiveModel());   // the same site: nothing new
    ASSERT_EQ(wss.Requests().size(), 1u);
    // rfind from position 0 compares the start only, leaving the token open.
    EXPECT_EQ(wss.Requests()[0].rfind("GET /mfk_live/v1/subscribe/site-1?access_token=", 0), 0u);
    EXPECT_TRUE(Sites().UnsubscribeLiveModel());
    // Ending the subscription also drops the states it brought in.
    EXPECT_FALSE(Sites().GetMachineState(u"ac-ws", state));
}

TEST_F(LiveModelHandlerTest, AReconnectionAfterTheTeamTokenExpiredCarriesANewToken)
{
    ASSERT_TRUE(SelectSiteOne());
    WssScript script;
    // With no pieces to send, the server closes each connection right after it opens, which forces
    // the reconnections.
    script.closeAfterPieces = true;
    WssLoopbackServer wss(script);
    jov::cloud::ServiceSettings routed = jov::cloud::ServiceSettings::Default();
    routed.connectTo = {"eu-api.test:443:127.0.0.1:" + std::to_string(wss.Port())};
    jov::cloud::ServiceSettings::SetDefault(routed);
    // Leaves 300 ms after the drop in which the new token and the clock can be put in place before
    // the second connection.
    Object().SetReconnectDelays(std::chrono::milliseconds(300), std::chrono::milliseconds(300));
    const std::string first = Veyra2TeamToken(Now + 7200);
    const std::string renewed = Veyra2TeamToken(Now + 90000, "renewed-user");
    ASSERT_TRUE(Sites().SubscribeLiveModel());
    // The held token runs out before the socket is dropped and reopened.
    RouteAccount(renewed);
    // Exactly the expiry of the first token, so a token counts as expired at that second. The
    // account answers with the renewed one beforehand; otherwise a reconnection in between could
    // fetch the old one again.
    clockSeconds = Now + 7200;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (wss.Requests().size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(Sites().UnsubscribeLiveModel());
    const auto requests = wss.Requests();
    // Reconnections go on until the unsubscribe, so there may be more than two.
    ASSERT_GE(requests.size(), 2u);
    // The space that ends the URL in the request line is part of the match, so the whole token is
    // compared and not just its beginning.
    EXPECT_NE(requests[0].find("access_token=" + first + " "), std::string::npos);
    EXPECT_NE(requests[1].find("access_token=" + renewed + " "), std::string::npos) << requests[1].substr(0, 80);
    EXPECT_EQ(RequestsTo("POST", "/v1/teams/a/jwt").size(), 1u);
}

} // namespace
} // namespace oesdk_test
