// The live model of the current site: the web-socket events that fill the
// resource configurations, asset states and positions, the live view's
// records, and the lookup of render assets.

#include "vr2/Veyra2Sites.h"

#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "json/LiveMachineJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/QuorvaneCloudClient.h"
#include "restUtils/RestText.h"
#include "vr2/AssetResourceCache.h"
#include "vr2/Delay.h"
#include "vr2/Material.h"
#include "vr2/Operator.h"
#include "vr2/RenderAsset.h"
#include "vr2/Veyra2API.h"
#include "vr2/mfkLiveRecords.h"

#include <jovsys/jov_logging.h>
#include <jovtext/jov_base64.h>

#include <boost/make_shared.hpp>

#include <charconv>
#include <cmath>
#include <cstring>

namespace jov::cloud::vr2 {

namespace {

constexpr long LiveResourceSeconds = 60;

std::u16string LiveText(const json::OptionalText& text) { return text.value_or(std::u16string()); }

// Reads `size` little-endian bytes at `offset`; false when they are not all
// inside the payload.
template <class T>
bool ReadReplicated(const std::vector<std::uint8_t>& bytes, std::size_t offset, T& value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
    if constexpr (std::is_floating_point_v<T>) {
        if constexpr (sizeof(T) == 4) {
            const auto bits = static_cast<std::uint32_t>(raw);
            std::memcpy(&value, &bits, sizeof value);
        } else {
            std::memcpy(&value, &raw, sizeof value);
        }
    } else {
        using Unsigned = std::make_unsigned_t<T>;
        value = static_cast<T>(static_cast<Unsigned>(raw));
    }
    return true;
}

// One replicated number as a JSON number (floating point or integer) and
// how many bytes it takes.
template <class T>
bool ReadReplicatedNumber(const std::vector<std::uint8_t>& bytes, std::size_t offset, json::Value& number,
                          std::size_t& size)
{
    T value{};
    const bool inside = ReadReplicated(bytes, offset, value);
    if constexpr (std::is_floating_point_v<T>)
        number.SetDouble(value);
    else
        number.SetInt(value);
    size = sizeof(T);
    return inside;
}

// Sets the replicated values of one component from its decoded bytes. An
// entry of an unknown type is skipped without moving on; one whose bytes lie
// outside the payload, or that names no value, sets nothing.
void ApplyReplicatedValues(mfkComponent& component, const mfkReplicateInterface& replicate,
                           const std::vector<std::uint8_t>& bytes)
{
    std::size_t offset = 0;
    for (const mfkReplicateEntry& entry : replicate.manifest) {
        const std::u16string type = LiveText(entry.type);
        json::Value number;
        std::size_t size = 0;
        bool inside = false;
        if (type == u"float")
            inside = ReadReplicatedNumber<float>(bytes, offset, number, size);
        else if (type == u"double")
            inside = ReadReplicatedNumber<double>(bytes, offset, number, size);
        else if (type == u"int8")
            inside = ReadReplicatedNumber<std::int8_t>(bytes, offset, number, size);
        else if (type == u"int16")
            inside = ReadReplicatedNumber<std::int16_t>(bytes, offset, number, size);
        else if (type == u"int32")
            inside = ReadReplicatedNumber<std::int32_t>(bytes, offset, number, size);
        else
            continue;
        if (inside && entry.valueRef)
            component.SetValue(*entry.valueRef, number);
        offset += size;
    }
}

using LiveMatrix = std::array<double, 16>;

LiveMatrix MultiplyLive(const LiveMatrix& a, const LiveMatrix& b)
{
    LiveMatrix product{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    return product;
}

// The pose of a machine from its grid position and its yaw (clockwise from
// north), pitch and roll.
LiveMatrix PoseMatrix(double east, double north, double height, double yaw, double pitch, double roll)
{
    const double h = M_PI / 2 - yaw;
    const double ch = std::cos(h), sh = std::sin(h), cp = std::cos(pitch), sp = std::sin(pitch), cr = std::cos(roll),
                 sr = std::sin(roll);
    return {cp * ch, cp * sh, -sp, 0,
            sp * ch * sr - cr * sh, sp * sh * sr + cr * ch, sr * cp, 0,
            sp * ch * cr + sr * sh, sp * sh * cr - sr * ch, cr * cp, 0,
            east, north, height, 1};
}

double DecimalOrZero(const std::u16string& text)
{
    const std::string narrow = ToUtf8(text);
    double value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return error == std::errc() && end == narrow.data() + narrow.size() && std::isfinite(value) ? value : 0.0;
}

// The state member that a "quorvane.task" key sets; nullptr for other keys.
std::u16string* TaskStateMember(AssetState& state, const std::u16string& key)
{
    const std::pair<const char16_t*, std::u16string AssetState::*> members[] = {
        {u"sequence_name", &AssetState::sequenceName}, {u"sequence", &AssetState::taskSequence},
        {u"id", &AssetState::taskId},                   {u"name", &AssetState::taskName},
        {u"surface_id", &AssetState::surfaceId},        {u"alignment_name", &AssetState::alignmentName},
        {u"alignment_id", &AssetState::alignmentId},    {u"surface_name", &AssetState::surfaceName},
        {u"rev", &AssetState::taskRev},
    };
    for (const auto& [name, member] : members)
        if (key == name)
            return &(state.*member);
    return nullptr;
}

} // namespace

void CVeyra2Sites::OnFrame(const ws::WebSocketFrame& frame, bool fin)
{
    SiteMessageHandler(frame, fin);
}

void CVeyra2Sites::SiteMessageHandler(const ws::WebSocketFrame& frame, bool)
{
    // Control frames carry no events.
    if (frame.opcode >= 8 || !frame.data || frame.length <= 0)
        return;
    try {
        json::Document event;
        const std::string_view text(reinterpret_cast<const char*>(frame.data), static_cast<std::size_t>(frame.length));
        if (json::ParseJsonText(event, text).IsError() || !event.IsObject())
            return;
        const json::Value* type = json::FindPresentMember(event, u"type");
        if (!type || !type->IsString())
            return;
        const std::u16string_view kind(type->GetString(), type->GetStringLength());
        if (kind == u"mfk::ResourceConfiguration")
            HandleResourceConfiguration(event);
        else if (kind == u"mfk::Replicate")
            HandleReplicate(event);
        else if (kind == u"veyra::Asset")
            HandleAsset(event);
        else if (kind == u"veyra::State")
            HandleState(event);
    } catch (const std::exception& error) {
        m_connection->Hub().Log(2, "live model: an event was dropped: %s", error.what());
    } catch (...) {
        m_connection->Hub().Log(2, "live model: an event was dropped");
    }
}

void CVeyra2Sites::RegisterResourceDownloads()
{
    // Resource and texture addresses come from the events: they get a client
    // without the session's token and cookies, over https only, and no more
    // than the download limit.
    auto outsideClient = [this] {
        auto client = std::make_unique<CQuorvaneCloudClient>(&m_connection->Hub(), std::string());
        ServiceSettings settings = m_connection->SiteClient().GetServiceSettings();
        settings.maxBodyBytes = MaxAssetDownloadBytes;
        client->SetServiceSettings(settings);
        return client;
    };
    AssetDownloadSite site;
    site.fetchDocument = [outsideClient](const std::string& url, std::string& body) {
        if (url.rfind("https://", 0) != 0)
            return false;
        const RestResponse reply = outsideClient()->Get(url, LiveResourceSeconds, false, 0);
        if (!reply.Succeeded())
            return false;
        body.assign(reply.body.begin(), reply.body.end());
        return true;
    };
    site.downloadTexture = [outsideClient](const std::string& url, const std::u16string& path) {
        if (url.rfind("https://", 0) != 0)
            return false;
        return outsideClient()->Download(url, path, true, nullptr, nullptr).Succeeded();
    };
    RegisterAssetDownloadSite(this, std::move(site));
}

void CVeyra2Sites::HandleResourceConfiguration(const json::Value& event)
{
    RegisterResourceDownloads();
    auto configuration = boost::make_shared<mfkResourceConfiguration>();
    json::GetOptionalString(u"ac_uuid", configuration->acUuid, event);
    json::GetOptionalString(u"type", configuration->type, event);
    // Reading fetches the render resources: outside the lock.
    mfkConfigurationData::Read(json::FindPresentMember(event, u"data"), configuration->data);
    if (!configuration->data)
        return;
    // The replaced configuration can be large: it is freed after the lock is
    // released, so that other site calls do not wait for it.
    boost::shared_ptr<mfkResourceConfiguration> replaced;
    {
        std::lock_guard lock(m_sitesLock);
        boost::shared_ptr<mfkResourceConfiguration>& slot = m_resourceConfigurations[LiveText(configuration->acUuid)];
        replaced = std::move(slot);
        slot = configuration;
    }
}

void CVeyra2Sites::HandleReplicate(const json::Value& event)
{
    mfkReplicateEvent replicate;
    if (!replicate.Read(event))
        return;
    const std::u16string key = LiveText(replicate.acUuid);
    const std::int64_t now = LiveNowMs();
    bool moved = false;
    {
        std::lock_guard lock(m_sitesLock);
        const auto found = m_resourceConfigurations.find(key);
        const boost::shared_ptr<mfkResourceConfiguration> configuration =
            found == m_resourceConfigurations.end() ? nullptr : found->second;
        std::vector<mfkComponentEntry>* components =
            configuration && configuration->data ? &configuration->data->components : nullptr;
        const std::size_t count = std::min(components ? components->size() : 0, replicate.manifest.size());
        AssetState& state = m_machineStates[key];
        state.at = now;
        if (state.urn.empty() || count == 0)
            return;
        for (std::size_t i = 0; i < count; ++i) {
            mfkComponentEntry& component = (*components)[i];
            std::vector<std::uint8_t> bytes;
            if (!jov::base64Decode(ToUtf8(replicate.manifest[i]).c_str(), bytes))
                continue;
            if (auto* values = component.Interface<mfkReplicateInterface>(u"replicate"))
                ApplyReplicatedValues(component, *values, bytes);
            LiveMatrix pose = mfkInterfaceNode::Identity;
            if (auto* transform = component.Interface<mfkTransformInterface>(u"transform")) {
                AssetPosition& position = m_machineTransforms[key];
                position.urn = state.urn;
                position.at = now;
                position.coordinateType = u"local";
                position.x = transform->localPosition.GetDouble(u"easting");
                position.y = transform->localPosition.GetDouble(u"northing");
                position.z = transform->localPosition.GetDouble(u"elevation");
                position.yaw = transform->localRotation.GetDouble(u"yaw");
                position.pitch = transform->localRotation.GetDouble(u"pitch");
                position.roll = transform->localRotation.GetDouble(u"roll");
                pose = PoseMatrix(position.x, position.y, position.z, position.yaw, position.pitch, position.roll);
                moved = true;
            } else if (auto* attach = component.Interface<mfkAttachInterface>(u"attach")) {
                // Only a component of this configuration can carry the attachment.
                const std::int32_t parent = attach->parentComponentIndex;
                if (parent >= 0 && static_cast<std::size_t>(parent) < components->size())
                    if (auto* nodes = (*components)[static_cast<std::size_t>(parent)].Interface<mfkNodesInterface>(u"nodes"))
                        if (const mfkInterfaceNode* node = nodes->FindNode(attach->parentNodeRef))
                            pose = node->matrix;
            }
            if (auto* nodes = component.Interface<mfkNodesInterface>(u"nodes"))
                for (const auto& node : nodes->nodes)
                    if (node)
                        NodeTransformUpdate(*node, pose);
        }
    }
    if (moved)
        m_connection->Hub().MachineTransforms().NotifySnapshot(key);
}

void CVeyra2Sites::NodeTransformUpdate(mfkInterfaceNode& node, const std::array<double, 16>& parent)
{
    const double rx = node.GetDouble(u"rx"), ry = node.GetDouble(u"ry"), rz = node.GetDouble(u"rz");
    const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry), cz = std::cos(rz),
                 sz = std::sin(rz);
    const LiveMatrix local = {cy * cz, cy * sz, -sy, 0,
                              sy * sx * cz - cx * sz, sy * sx * sz + cx * cz, sx * cy, 0,
                              cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, 0,
                              node.GetDouble(u"tx"), node.GetDouble(u"ty"), node.GetDouble(u"tz"), 1};
    node.matrix = MultiplyLive(parent, local);
    for (const auto& child : node.children)
        if (child)
            NodeTransformUpdate(*child, node.matrix);
}

void CVeyra2Sites::HandleAsset(const json::Value& event)
{
    json::OptionalText acUuid;
    json::GetOptionalString(u"ac_uuid", acUuid, event);
    std::optional<VrAssetData> asset;
    VrAssetData::Read(json::FindPresentMember(event, u"data"), asset);
    if (!asset || LiveText(asset->assetUrn).empty())
        return;
    const std::u16string key = LiveText(acUuid);
    const std::u16string urn = *asset->assetUrn;
    const std::int64_t now = LiveNowMs();
    bool known = false;
    {
        std::lock_guard lock(m_sitesLock);
        // An asset seen under another ac_uuid before leaves nothing behind there.
        const auto earlier = m_deviceMachines.find(urn);
        if (earlier != m_deviceMachines.end() && earlier->second != key) {
            m_resourceConfigurations.erase(earlier->second);
            m_machineStates.erase(earlier->second);
            m_machineTransforms.erase(earlier->second);
        }
        m_deviceMachines[urn] = key;
        AssetState& state = m_machineStates[key];
        state.at = now;
        const std::u16string type = LiveText(asset->assetType);
        if (type == u"device") {
            state.deviceName = LiveText(asset->name);
            state.secondDeviceKey = urn;
            state.deviceUuid = LiveText(asset->uuid);
            state.deviceFingerPrint = LiveText(asset->fingerPrint);
        } else if (type == u"machine") {
            state.name = LiveText(asset->name);
            state.urn = urn;
            state.deviceKey = urn;
        }
        known = asset->assetType && state.IsKnown();
    }
    if (known)
        m_connection->Hub().MachineInfos().NotifySnapshot(key);
}

void CVeyra2Sites::HandleState(const json::Value& event)
{
    json::OptionalText acUuid;
    json::GetOptionalString(u"ac_uuid", acUuid, event);
    std::optional<VrStateData> data;
    VrStateData::Read(json::FindPresentMember(event, u"data"), data);
    if (!data || !data->ns || !data->state || !data->value)
        return;
    const std::u16string key = LiveText(acUuid);
    const std::u16string& ns = *data->ns;
    const std::u16string& name = *data->state;
    const std::u16string& value = *data->value;
    const std::int64_t now = LiveNowMs();

    // A list entry names a record of the site: its name is fetched without
    // the lock.
    RecordPtr record;
    std::u16string AssetState::*uuidMember = nullptr;
    std::u16string AssetState::*nameMember = nullptr;
    if (ns == u"quorvane.rdm.list") {
        if (name == u"operator") {
            record = boost::make_shared<Operator>();
            uuidMember = &AssetState::operatorUuid;
            nameMember = &AssetState::operatorName;
        } else if (name == u"material") {
            record = boost::make_shared<Material>();
            uuidMember = &AssetState::materialUuid;
            nameMember = &AssetState::material;
        } else if (name == u"delay") {
            record = boost::make_shared<Delay>();
            uuidMember = &AssetState::delayUuid;
            nameMember = &AssetState::delay;
        }
    }
    std::u16string displayName;
    bool named = false;
    if (record) {
        record->id = value;
        named = static_cast<IVeyra2Sites*>(this)->GetHead(record);
        if (named)
            displayName = record->GetDisplayName();
    }

    bool known = false;
    {
        std::lock_guard lock(m_sitesLock);
        AssetState& state = m_machineStates[key];
        state.at = now;
        if (ns == u"quorvane.task") {
            if (name == u"elevation_offset")
                state.elevationOffset = DecimalOrZero(value);
            else if (std::u16string* member = TaskStateMember(state, name))
                *member = value;
        } else if (uuidMember) {
            state.*uuidMember = value;
            if (named)
                state.*nameMember = displayName;
        }
        known = state.IsKnown();
    }
    if (known)
        m_connection->Hub().MachineInfos().NotifySnapshot(key);
}

boost::shared_ptr<mfkResourceConfiguration> CVeyra2Sites::GetResourceConfiguration(const std::u16string& acUuid)
{
    std::lock_guard lock(m_sitesLock);
    const auto found = m_resourceConfigurations.find(acUuid);
    return found == m_resourceConfigurations.end() ? nullptr : found->second;
}

bool CVeyra2Sites::GetRenderAssets(const std::u16string& assetConfigurationUuid, const std::u16string& assetName,
                                   std::vector<RenderAsset>& assets, std::vector<RenderNode>& nodes)
{
    assets.clear();
    std::lock_guard lock(m_sitesLock);
    const auto configuration = m_resourceConfigurations.find(assetConfigurationUuid);
    if (!m_machineStates.count(assetConfigurationUuid) || configuration == m_resourceConfigurations.end() ||
        !configuration->second || !configuration->second->data || configuration->second->data->components.empty())
        return false;
    const boost::shared_ptr<mfkResourceConfiguration>& owner = configuration->second;
    for (const mfkComponentEntry& component : owner->data->components) {
        const auto* renderAssets = component.Interface<mfkRenderAssetsInterface>(u"render_assets");
        if (!renderAssets)
            continue;
        const auto asset = renderAssets->assets.find(assetName);
        if (asset == renderAssets->assets.end())
            continue;
        assets.push_back({boost::shared_ptr<const mfkRenderAsset>(owner, &asset->second)});
        const auto* componentNodes = component.Interface<mfkNodesInterface>(u"nodes");
        nodes.push_back({componentNodes ? boost::shared_ptr<const mfkNodesInterface>(owner, componentNodes)
                                        : boost::shared_ptr<const mfkNodesInterface>()});
    }
    return !assets.empty();
}

bool CVeyra2Sites::SubscribeLiveModel()
{
    const std::u16string siteId = GetCurrentSiteId();
    if (siteId.empty())
        return false;
    {
        std::lock_guard lock(m_sitesLock);
        if (siteId == m_liveModelSiteId && IsRunning())
            return true;
    }
    if (!RefreshJwt(nullptr))
        return false;
    const std::string path = GetCurrentDataCentre() + "/mfk_live/v1/subscribe/" + PercentEncode(siteId) +
                             "?access_token=" + PercentEncode(GetJwt());
    const std::string url = m_connection->SiteClient().MakeUrl(path);
    UnsubscribeLiveModel();
    if (!Start(url))
        return false;
    std::lock_guard lock(m_sitesLock);
    m_liveModelSiteId = siteId;
    return true;
}

bool CVeyra2Sites::RenewAddress(std::string& url)
{
    // Never waits for the connection lock: a disconnection holds it while it
    // stops this thread. Held, it keeps the session in place while the token
    // is renewed; without it the attempt waits for the next pause.
    std::unique_lock lock(m_connection->ConnectionLock(), std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    std::u16string token;
    if (!RefreshJwt(&token) || token.empty()) {
        jov_logging::LogMessage("web socket: no team token for the reconnection");
        return false;
    }
    const std::size_t at = url.find("?access_token=");
    if (at != std::string::npos)
        url = url.substr(0, at) + "?access_token=" + PercentEncode(token);
    return true;
}

bool CVeyra2Sites::LiveAssetMapping(const MachineUpdateJson& record, AssetState& state)
{
    state.assetClass = LiveText(record.assetClass);
    state.at = record.at.value_or(0);
    state.urn = LiveText(record.urn);
    state.deviceKey = state.urn;
    const std::u16string haul = LiveText(record.haulState);
    state.haulState = haul == u"EMPTY" ? 1 : haul == u"LOADED" ? 2 : 0;
    state.haulStateAt = record.at.value_or(0);
    state.deviceLeaseStart = 0;
    state.eventAt = 0;
    state.eventType = 0;
    state.eventQuantity = 0.0;
    if (record.device) {
        state.deviceAc = LiveText(record.device->ac);
        state.deviceLeaseStart = record.device->leaseStart.value_or(0);
        state.deviceName = LiveText(record.device->name);
        state.deviceType = LiveText(record.device->type);
        state.secondDeviceKey = LiveText(record.device->urn);
        state.deviceUuid = LiveText(record.device->uuid);
    }
    if (record.event) {
        const ActivityEventJson& event = *record.event;
        state.eventAt = event.at.value_or(0);
        const std::u16string type = LiveText(event.type);
        state.eventType = type == u"dump" ? 1 : type == u"load" ? 2 : 0;
        state.eventUuid = LiveText(event.uuid);
        state.eventQuantity = event.quantity.value_or(0.0);
        state.eventRegion = LiveText(event.region);
        state.eventRegionUuid = LiveText(event.regionUuid);
        state.eventMaterial = LiveText(event.material);
        state.eventMaterialUuid = LiveText(event.materialUuid);
        state.eventMaterialUnit = LiveText(event.materialUnit);
    }
    if (record.machine) {
        state.machineAssetClass = LiveText(record.machine->assetClass);
        state.name = LiveText(record.machine->name);
        state.machineOem = LiveText(record.machine->oem);
        state.machineType = LiveText(record.machine->type);
    }
    if (record.state) {
        const MachineStateJson& live = *record.state;
        state.materialUuid = LiveText(live.materialUuid);
        state.material = LiveText(live.material);
        state.taskName = LiveText(live.taskName);
        state.taskRev = LiveText(live.taskRev);
        state.operatorUuid = LiveText(live.operatorUuid);
        state.operatorName = LiveText(live.operatorName);
        state.delayUuid = LiveText(live.delayUuid);
        state.delay = LiveText(live.delay);
        state.elevationOffset = live.elevationOffset.value_or(0.0);
        state.taskId = LiveText(live.taskId);
        state.taskSequence = LiveText(live.taskSequence);
        state.sequenceName = LiveText(live.sequenceName);
        state.alignmentId = LiveText(live.alignmentId);
        state.alignmentName = LiveText(live.alignmentName);
        state.surfaceId = LiveText(live.surfaceId);
        state.surfaceName = LiveText(live.surfaceName);
    }
    return true;
}

bool CVeyra2Sites::LivePositionMapping(const MachinePositionJson& record, AssetPosition& position)
{
    position.urn = LiveText(record.urn);
    position.at = record.at.value_or(0);
    position.coordinateType = LiveText(record.type);
    const bool local = position.coordinateType == u"local";
    position.y = (local ? record.northing : record.latitude).value_or(0.0);
    position.x = (local ? record.easting : record.longitude).value_or(0.0);
    position.z = (local ? record.elevation : record.altitude).value_or(0.0);
    return true;
}

bool CVeyra2Sites::LiveRotationMapping(const MachineRotationJson& record, AssetPosition& position)
{
    position.urn = LiveText(record.urn);
    position.at = record.at.value_or(0);
    position.yaw = record.yaw.value_or(0.0);
    position.pitch = record.pitch.value_or(0.0);
    position.roll = record.roll.value_or(0.0);
    return true;
}

} // namespace jov::cloud::vr2
